// The clipboard: the browser's asynchronous one, whose refusal comes back later.
mergeInto(LibraryManager.library, {
  pv_clipboard_write: function (utf8) {
    var text = UTF8ToString(utf8);
    if (!window.isSecureContext || !navigator.clipboard || !navigator.clipboard.writeText) return 0;
    try {
      navigator.clipboard.writeText(text).catch(function () { _pv_clipboard_failed(); });
    } catch (error) {
      return 0;
    }
    return 1;
  },
});
