// What the page's tests share, gathered from the files that do each job: the engine and the
// page (engine.mjs, and each engine's launch in chromium.mjs, firefox.mjs and webkit.mjs), the
// desktop suites' tables and checks (shared-cases.mjs), a local server (server.mjs), the page
// opened and started (page.mjs), the X pointer (pointer.mjs), the field read off the canvas
// (field.mjs), bounded waits (wait.mjs), the window's elements (controls.mjs), a series played
// (play.mjs) and keys (keys.mjs).
export {canSetRatio, engine, fileUrl, launch, pagePath} from './engine.mjs';
export {cases, checkSeries, parseReport} from './shared-cases.mjs';
export {serve} from './server.mjs';
export {adopt, open, programStarted, startProgram, steadyTimeOfDay} from './page.mjs';
export {realPointer} from './pointer.mjs';
export {fieldOrigin, fieldSize, presents, readField} from './field.mjs';
export {beforeRelease, pollFor, waitFor, waitForRelease} from './wait.mjs';
export {copyButton, errorBox, labels} from './controls.mjs';
export {copiedFromReport, playSeries, pressPoint} from './play.mjs';
export {pressFocused, typeKey} from './keys.mjs';
