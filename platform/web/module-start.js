
// The program's WebAssembly module sits in the page as base64, beside its script: decoded
// here rather than fetched from a data: address (a round trip through the browser's
// loader), and compiled while the script is read. Not before the first screen: its
// compiling would take from the time that screen needs.
var compiled = null;
function bytes(base64) {
  if (typeof Uint8Array.fromBase64 === 'function') return Uint8Array.fromBase64(base64);
  var text = atob(base64);
  var result = new Uint8Array(text.length);
  for (var i = 0; i < text.length; ++i) result[i] = text.charCodeAt(i);
  return result;
}
function compileModule() {
  if (compiled) return compiled;
  var element = document.getElementById('module');
  compiled = new Promise(function (resolve) {
    resolve(WebAssembly.compile(bytes(element.textContent)));
  });
  element.remove();
  return compiled;
}

function startProgram() {
  compileModule();
  var program = document.getElementById('program');
  var script = document.createElement('script');
  script.text = program.textContent;
  // The program's text is the script's now; the page need not keep a second copy.
  program.remove();
  document.body.appendChild(script);
}
