// The printed pages as the browser prints them: each page's texts are the page's text, set
// where the layer placed them, so that a PDF the browser saves keeps them as text; what else
// the page draws (a figure) is a canvas drawn at 300 dpi by the screen's painter
// (lrcDrawPicture, picture.js), its cells as crisp as the screen's.

mergeInto(LibraryManager.library, {
  // The part of the page kept for print (.lrc-print, which the style sheet shows in print
  // alone), a page for each list (lrcReadPicture's), the lists' pixels 1/96 in and a page
  // width × height of them. The faces the texts name should be in by now: their metrics
  // place the texts.
  $lrcPrintPart__deps: ['$lrcDrawPicture'],
  $lrcPrintPart: function(lists, width, height) {
    var part = document.createElement('div');
    part.className = 'lrc-print';
    var DPI = 300;
    var ratio = DPI / 96;
    var measure = document.createElement('canvas').getContext('2d');
    // A text's place from its anchor, on the line the font sets: its span is one em tall
    // (line-height 1), its glyphs in the middle of the font's line.
    var placeText = function(page, command) {
      var font = (command.italic ? 'italic ' : '') + (command.bold ? '700 ' : '400 ') +
                 command.pixels + 'px ' + command.family;
      measure.font = font;
      var metrics = measure.measureText(command.text);
      var ascent = metrics.fontBoundingBoxAscent, descent = metrics.fontBoundingBoxDescent;
      var baseline = command.y;
      if (command.baseline === 0) baseline += ascent;
      else if (command.baseline === 1) baseline += (ascent - descent) / 2;
      var span = document.createElement('span');
      span.textContent = command.text;
      span.style.font = font;
      span.style.lineHeight = '1';
      span.style.color = 'rgb(' + (command.color & 0xFF) + ',' + ((command.color >> 8) & 0xFF) + ',' +
                         ((command.color >> 16) & 0xFF) + ')';
      span.style.left = command.x + 'px';
      span.style.top = (baseline - (command.pixels - ascent - descent) / 2 - ascent) + 'px';
      span.style.transform = ['', 'translateX(-50%)', 'translateX(-100%)'][command.align] || '';
      page.appendChild(span);
    };
    // Where the page draws what is not text: the box that holds all of it, a pixel beyond.
    var extent = function(drawn) {
      var box = null;
      var take = function(x1, y1, x2, y2, reach) {
        if (!box) box = {x1: Infinity, y1: Infinity, x2: -Infinity, y2: -Infinity};
        box.x1 = Math.min(box.x1, x1 - reach);
        box.y1 = Math.min(box.y1, y1 - reach);
        box.x2 = Math.max(box.x2, x2 + reach);
        box.y2 = Math.max(box.y2, y2 + reach);
      };
      drawn.forEach(function(command) {
        if (command.kind === 0 || command.kind === 4) take(command.x1, command.y1, command.x2, command.y2, 0);
        else for (var i = 0; i + 1 < command.points.length; i += 2)
          take(command.points[i], command.points[i + 1], command.points[i], command.points[i + 1],
               (command.width || 0) / 2 + 1);
      });
      return box && {x1: Math.max(0, Math.floor(box.x1)), y1: Math.max(0, Math.floor(box.y1)),
                     x2: Math.min(width, Math.ceil(box.x2)), y2: Math.min(height, Math.ceil(box.y2))};
    };
    // The commands moved by (-dx, -dy): the painter draws from the canvas's corner.
    var moved = function(command, dx, dy) {
      var copy = Object.assign({}, command);
      if (command.kind === 0 || command.kind === 4) {
        copy.x1 -= dx; copy.x2 -= dx; copy.y1 -= dy; copy.y2 -= dy;
      } else {
        copy.points = command.points.map(function(value, i) { return value - (i % 2 ? dy : dx); });
      }
      return copy;
    };
    lists.forEach(function(list) {
      var page = document.createElement('div');
      page.className = 'lrc-print-page';
      var drawn = list.filter(function(command) { return command.kind !== 3; });
      var box = extent(drawn);
      if (box && box.x2 > box.x1 && box.y2 > box.y1) {
        var canvas = document.createElement('canvas');
        canvas.width = Math.round((box.x2 - box.x1) * ratio);
        canvas.height = Math.round((box.y2 - box.y1) * ratio);
        canvas.style.left = box.x1 + 'px';
        canvas.style.top = box.y1 + 'px';
        canvas.style.width = (box.x2 - box.x1) + 'px';
        canvas.style.height = (box.y2 - box.y1) + 'px';
        lrcDrawPicture(canvas.getContext('2d'),
                       drawn.map(function(command) { return moved(command, box.x1, box.y1); }),
                       ratio, canvas.width, canvas.height);
        page.appendChild(canvas);
      }
      list.forEach(function(command) { if (command.kind === 3) placeText(page, command); });
      part.appendChild(page);
    });
    return part;
  },
});
