// The web backend's application: what the page tells the program of the user's settings.

mergeInto(LibraryManager.library, {
    // The page (page.js) finds the separator from the browser's language and keeps it.
    lrc_decimal_separator: function(length) {
        var separator = Module.lrcDecimalSeparator ? Module.lrcDecimalSeparator() : '.';
        var size = lengthBytesUTF8(separator);
        var buffer = _malloc(size + 1);
        stringToUTF8(separator, buffer, size + 1);
        HEAP32[length >> 2] = size;
        return buffer;
    },
});
