// The clipboard: the browser's asynchronous one, whose refusal comes back later.
mergeInto(LibraryManager.library, {
  $PVClipboard: {
    // The write started by the program's current call, until it returns to the browser: what
    // it announces with the copy waits for the write (pv_announce).
    writing: null,
  },

  pv_clipboard_write__deps: ['$PVClipboard'],
  pv_clipboard_write: function (utf8) {
    var text = UTF8ToString(utf8);
    if (!window.isSecureContext || !navigator.clipboard || !navigator.clipboard.writeText) return 0;
    try {
      var written = navigator.clipboard.writeText(text);
      written.catch(function () { _pv_clipboard_failed(); });
      PVClipboard.writing = written;
      queueMicrotask(function () { PVClipboard.writing = null; });
    } catch (error) {
      return 0;
    }
    return 1;
  },
});
