// The mode buttons' words, found in the instructions by what their lines say: the key, a
// dash, the mode's name and a colon. The browsers' touch suite checks the program's own.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {modeWords} from '../../../platform/web/mode-buttons.mjs';

test('the lines that start a mode give the buttons their words, in order', () => {
  const cases = [
    {lines: ['Choisissez un mode', ' voulu:', '', 'Q - Mode un: texte', '  suite.', 'Z - Mode deux: texte: encore'],
      words: ['Q - Mode un', 'Z - Mode deux']},
    // A line that only looks like one: no dash after the key, no name, no colon, or indented.
    {lines: ['Q Mode un: texte', 'Q - : texte', 'Q - Mode un', '  Q - Mode un: texte', 'Q -Mode un: texte'], words: []},
    // Lines end at CR only.
    {lines: ['intro\nQ - Mode un: texte'], words: []},
  ];
  for (const {lines, words} of cases) {
    assert.deepEqual(modeWords(lines.join('\r')), words, lines.join(' / '));
  }
});
