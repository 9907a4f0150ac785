// The program's own font, which the page's style sheet names but the browser loads only
// when asked (web_program_font.cpp).

mergeInto(LibraryManager.library, {
  // What the window shows at start-up is bold (the layout's font); the message boxes' text
  // and the second page's note are not. The bold face comes first, alone, so that the
  // window is drawn as soon as it is in; the regular face follows once that is in and the
  // page is idle: a box or the second page comes only once the user has done something.
  lrc_load_program_font: function(family) {
    if (!document.fonts) return;
    var name = ' 16px "' + UTF8ToString(family) + '"';
    var later = window.requestIdleCallback || function(callback) { setTimeout(callback, 50); };
    document.fonts.load('700' + name).catch(function() {}).then(function() {
      later(function() { document.fonts.load('400' + name).catch(function() {}); });
    });
  },
});
