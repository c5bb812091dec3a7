// The desktop suites' tables, expected texts and checks (tests/shared), from the shared tool
// built for Node.
import {execFileSync} from 'node:child_process';

const sharedTool = process.env.PIVOLETTE_WEB_SHARED;

// The desktop suites' tables and texts (tests/shared), as JSON.
export const cases = JSON.parse(execFileSync(process.execPath, [sharedTool, 'cases'], {encoding: 'utf8'}));

// Judges a whole series with the desktop suites' check: copied text, offsets, moments. The
// tool turns the text into the program's Windows-1252 bytes, and fails the check on a
// character the code page lacks.
export function checkSeries(copiedText, offsets, sent, seen) {
  const hex = Buffer.from(copiedText, 'utf8').toString('hex');
  const output = execFileSync(process.execPath, [sharedTool, 'check', hex,
    offsets.map(([dx, dy]) => `${dx},${dy}`).join(';'),
    sent.map((t) => t.toFixed(3)).join(';'), seen.map((t) => t.toFixed(3)).join(';')], {encoding: 'utf8'});
  return JSON.parse(output);
}

// Whether a text is a well-formed copied report, by the desktop suites' parser.
export function parseReport(copiedText) {
  const hex = Buffer.from(copiedText, 'utf8').toString('hex');
  return JSON.parse(execFileSync(process.execPath, [sharedTool, 'parse', hex], {encoding: 'utf8'}));
}
