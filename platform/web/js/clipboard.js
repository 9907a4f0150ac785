// The system's clipboard, written from the page (web_clipboard.cpp says why at once).

mergeInto(LibraryManager.library, {
  // The Clipboard API where the page has it (a secure context): its answer comes later, and
  // a refusal then is let go quietly after one more try with the copy command, in case the
  // click still counts. Elsewhere the copy command on a hidden text area, which answers at
  // once. The text comes with its length: it may hold a NUL.
  lrc_set_clipboard_text: function(utf8, length) {
    var text = new TextDecoder().decode(HEAPU8.subarray(utf8, utf8 + length));
    var copy = function() {
      var previous = document.activeElement;
      var area = document.createElement('textarea');
      area.value = text;
      area.readOnly = true;
      area.setAttribute('aria-hidden', 'true');
      area.style.position = 'fixed';
      area.style.left = '0';
      area.style.top = '0';
      area.style.width = '1px';
      area.style.height = '1px';
      area.style.opacity = '0';
      // Inside an open modal dialog, if there is one: everything outside it is inert.
      (document.querySelector('dialog[open]') || document.body).appendChild(area);
      area.select();
      var copied = false;
      try {
        copied = document.execCommand('copy');
      } catch (error) {
      }
      area.remove();
      if (previous && previous.isConnected && previous.focus) previous.focus();
      return copied;
    };
    if (navigator.clipboard && navigator.clipboard.writeText) {
      try {
        navigator.clipboard.writeText(text).catch(copy);
        return 1;
      } catch (error) {
      }
    }
    return copy() ? 1 : 0;
  },
});
