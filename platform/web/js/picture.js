// An image's canvas and the painter of the layer's display lists, one painter for the
// screen's canvases and for the printed pages' (printed_pages.js). The lists come as
// web_picture.cpp encodes them: it says how they are laid out, and lrcReadPicture must
// agree with it.

mergeInto(LibraryManager.library, {
  // The list as the program encodes it: the numbers and the texts' bytes, read into objects
  // of the page's own. A kind it does not know means that the program and this reader
  // disagree: anything read past it would be garbage, so it stops there, loudly.
  $lrcReadPicture: function(n, bytes) {
    var decoder = new TextDecoder();
    var text = function(at) { return decoder.decode(bytes.subarray(n[at], n[at] + n[at + 1])); };
    var picture = [];
    for (var i = 0; i < n.length;) {
      var kind = n[i];
      if (kind === 0) {
        picture.push({kind: 0, ellipse: n[i + 1] !== 0, x1: n[i + 2], y1: n[i + 3],
                      x2: n[i + 4], y2: n[i + 5], pen: n[i + 6], penWidth: n[i + 7],
                      brush: n[i + 8]});
        i += 9;
      } else if (kind === 1) {
        var end = i + 4 + 2 * n[i + 3];
        picture.push({kind: 1, color: n[i + 1], width: n[i + 2], points: n.slice(i + 4, end)});
        i = end;
      } else if (kind === 2) {
        var last = i + 3 + 2 * n[i + 2];
        picture.push({kind: 2, color: n[i + 1], points: n.slice(i + 3, last)});
        i = last;
      } else if (kind === 3) {
        picture.push({kind: 3, align: n[i + 1], baseline: n[i + 2], x: n[i + 3], y: n[i + 4],
                      pixels: n[i + 5], bold: n[i + 6] !== 0, italic: n[i + 7] !== 0,
                      color: n[i + 8], text: text(i + 9), family: text(i + 11)});
        i += 13;
      } else if (kind === 4) {
        var colours = i + 8 + n[i + 7];
        picture.push({kind: 4, x1: n[i + 1], y1: n[i + 2], x2: n[i + 3], y2: n[i + 4],
                      columns: n[i + 5], rows: n[i + 6], palette: n.slice(i + 8, colours),
                      cells: bytes.slice(n[colours], n[colours] + n[colours + 1])});
        i = colours + 2;
      } else {
        throw new Error('a display-list command of unknown kind ' + kind + ' at number ' + i);
      }
    }
    return picture;
  },

  // A picture over white, in order, on a context of width × height device pixels, ratio of
  // them to the list's pixel. Boxes are set pixel by pixel (lrcRasterise), a run of them in
  // one pass over the pixels; lines, fills and texts go through the 2D context, smoothed,
  // and rasters through it unsmoothed (lrcDrawCells).
  // Returns the loads of the faces that a text needed and that were not in yet.
  $lrcDrawPicture__deps: ['$lrcRasterise', '$lrcDrawCells'],
  $lrcDrawPicture: function(context, picture, ratio, width, height) {
    var css = function(colour) {
      return 'rgb(' + (colour & 0xFF) + ',' + ((colour >> 8) & 0xFF) + ',' + ((colour >> 16) & 0xFF) + ')';
    };
    var trace = function(points) {
      context.beginPath();
      context.moveTo(points[0] * ratio, points[1] * ratio);
      for (var i = 2; i + 1 < points.length; i += 2) context.lineTo(points[i] * ratio, points[i + 1] * ratio);
    };
    var ALIGN = ['left', 'center', 'right'];
    var BASELINE = ['top', 'middle', 'alphabetic'];
    var fonts = [];
    context.fillStyle = '#ffffff';
    context.fillRect(0, 0, width, height);
    for (var i = 0; i < picture.length;) {
      var command = picture[i];
      if (command.kind === 0) {
        var pixels;
        if (i === 0) {
          pixels = context.createImageData(width, height);
          pixels.data.fill(255);
        } else {
          pixels = context.getImageData(0, 0, width, height);
        }
        for (; i < picture.length && picture[i].kind === 0; ++i) lrcRasterise(pixels, picture[i], ratio);
        context.putImageData(pixels, 0, 0);
        continue;
      }
      if (command.kind === 1) {
        trace(command.points);
        context.lineWidth = Math.max(1, Math.round(command.width * ratio));
        context.lineCap = 'round';
        context.lineJoin = 'round';
        context.strokeStyle = css(command.color);
        context.stroke();
      } else if (command.kind === 2) {
        trace(command.points);
        context.closePath();
        context.fillStyle = css(command.color);
        // Where a polygon crosses itself, what it encloses twice stays empty, as in GDI's
        // default fill mode and Qt's.
        context.fill('evenodd');
      } else if (command.kind === 3) {
        var font = (command.italic ? 'italic ' : '') + (command.bold ? '700 ' : '400 ') +
                   command.pixels * ratio + 'px ' + command.family;
        context.font = font;
        context.fillStyle = css(command.color);
        context.textAlign = ALIGN[command.align] || 'left';
        context.textBaseline = BASELINE[command.baseline] || 'top';
        context.fillText(command.text, command.x * ratio, command.y * ratio);
        if (document.fonts && !document.fonts.check(font, command.text))
          fonts.push(document.fonts.load(font, command.text));
      } else if (command.kind === 4) {
        lrcDrawCells(context, command, ratio);
      }
      ++i;
    }
    return fonts;
  },

  // A raster is made into an image of a pixel per cell once, kept with the command (the
  // picture's own, drawn again at each new ratio), and stretched over the box's device
  // pixels, its edges rounded as a box's are, by the nearest cell: each cell's edges as
  // sharp as the pixels allow, at the screen's ratio as on a printed page.
  $lrcDrawCells: function(context, command, ratio) {
    if (!command.image) {
      var image = new ImageData(command.columns, command.rows);
      var data = image.data, cells = command.cells, palette = command.palette;
      for (var k = 0; k < cells.length; ++k) {
        var colour = palette[cells[k]], at = 4 * k;
        data[at] = colour & 0xFF;
        data[at + 1] = (colour >> 8) & 0xFF;
        data[at + 2] = (colour >> 16) & 0xFF;
        data[at + 3] = 255;
      }
      var source = typeof OffscreenCanvas !== 'undefined'
                       ? new OffscreenCanvas(command.columns, command.rows)
                       : Object.assign(document.createElement('canvas'),
                                       {width: command.columns, height: command.rows});
      source.getContext('2d').putImageData(image, 0, 0);
      command.image = source;
    }
    var device = function(length) { return Math.round(length * ratio); };
    var x1 = device(command.x1), y1 = device(command.y1);
    var x2 = device(command.x2), y2 = device(command.y2);
    if (x2 <= x1 || y2 <= y1) return;
    var smoothing = context.imageSmoothingEnabled;
    context.imageSmoothingEnabled = false;
    context.drawImage(command.image, 0, 0, command.columns, command.rows, x1, y1, x2 - x1, y2 - y1);
    context.imageSmoothingEnabled = smoothing;
  },

  // The 2D context smooths every edge it draws; a box is set pixel by pixel instead, as on
  // the desktop: its edges on whole device pixels, right and bottom exclusive, an outline of
  // a whole number of pixels inside the box, and only the pen's and the brush's colours.
  $lrcRasterise: function(picture, shape, ratio) {
    var device = function(length) { return Math.round(length * ratio); };
    var pen = Math.max(1, Math.round(shape.penWidth * ratio));
    var x1 = device(shape.x1), y1 = device(shape.y1);
    var x2 = device(shape.x2), y2 = device(shape.y2);
    var cx = (x1 + x2) / 2, cy = (y1 + y2) / 2;
    var a = (x2 - x1) / 2, b = (y2 - y1) / 2;
    var ia = a - pen, ib = b - pen;
    var data = picture.data;
    for (var y = Math.max(0, y1); y < Math.min(picture.height, y2); ++y) {
      for (var x = Math.max(0, x1); x < Math.min(picture.width, x2); ++x) {
        var colour;
        if (shape.ellipse) {
          var dx = x + 0.5 - cx, dy = y + 0.5 - cy;
          if ((dx * dx) / (a * a) + (dy * dy) / (b * b) > 1) continue;
          var inner = ia > 0 && ib > 0 && (dx * dx) / (ia * ia) + (dy * dy) / (ib * ib) <= 1;
          colour = inner ? shape.brush : shape.pen;
        } else {
          var edge = x < x1 + pen || x >= x2 - pen || y < y1 + pen || y >= y2 - pen;
          colour = edge ? shape.pen : shape.brush;
        }
        var at = (y * picture.width + x) * 4;
        data[at] = colour & 0xFF;
        data[at + 1] = (colour >> 8) & 0xFF;
        data[at + 2] = (colour >> 16) & 0xFF;
        data[at + 3] = 255;
      }
    }
  },

  // The reader, the painter and the printed pages' maker by name on Module, for the code
  // the program keeps in its own sources (the print's flow) and for the tests.
  lrc_define_picture_drawing__deps: ['$lrcReadPicture', '$lrcDrawPicture', '$lrcPrintPart'],
  lrc_define_picture_drawing: function() {
    Module.lrcReadPicture = lrcReadPicture;
    Module.lrcDrawPicture = lrcDrawPicture;
    Module.lrcPrintPart = lrcPrintPart;
  },

  lrc_make_canvas__deps: ['$lrcDrawPicture'],
  lrc_make_canvas: function(image) {
    var canvas = Module.lrcElements[image];
    // Blank, the drawing is no picture of anything: a screen reader passes it by until
    // something is drawn, and only then hears its name (lrc_set_element_label keeps it).
    canvas.lrcName = '';
    canvas.lrcShowName = function() {
      var drawn = canvas.lrcPicture !== null && canvas.lrcPicture.length > 0;
      canvas.setAttribute('role', drawn ? 'img' : 'presentation');
      if (drawn && canvas.lrcName) canvas.setAttribute('aria-label', canvas.lrcName);
      else canvas.removeAttribute('aria-label');
    };
    canvas.lrcPicture = null;
    canvas.lrcShowName();
    // The picture in device pixels: drawn again only when it is replaced or the screen's
    // ratio changes (a window moved to another screen, a zoom).
    // Shown smaller than the layout has it (a phone's column narrower than the sketch), it
    // is drawn at that size: as many device pixels as it covers, none wasted or stretched.
    canvas.lrcRender = function() {
      var picture = canvas.lrcPicture;
      if (!picture) return;
      var ratio = window.devicePixelRatio || 1;
      var layoutWidth = parseFloat(canvas.style.width);
      var shown = canvas.offsetWidth || layoutWidth;
      var scale = ratio * (layoutWidth ? shown / layoutWidth : 1);
      var width = Math.round(canvas.offsetWidth * ratio) || Math.round(parseInt(canvas.style.width) * ratio);
      var height = Math.round(canvas.offsetHeight * ratio) || Math.round(parseInt(canvas.style.height) * ratio);
      canvas.lrcRatio = ratio;
      canvas.lrcShown = shown;
      canvas.width = width;
      canvas.height = height;
      var fonts = lrcDrawPicture(canvas.getContext('2d'), picture, scale, width, height);
      // A text drawn before its face is in came out in a fallback: once it is in, the same
      // picture again, once.
      if (fonts.length && !picture.lrcFontsAwaited) {
        picture.lrcFontsAwaited = true;
        Promise.all(fonts).then(function() {
          if (canvas.lrcPicture === picture) canvas.lrcRender();
        }, function() {});
      }
    };
    var rendered = function() {
      if (canvas.lrcPicture && (canvas.lrcRatio !== (window.devicePixelRatio || 1) ||
                                (canvas.offsetWidth && canvas.lrcShown !== canvas.offsetWidth)))
        canvas.lrcRender();
    };
    window.addEventListener('resize', rendered);
    // A new size comes after the layout that a resize brings (a phone turned).
    if (window.ResizeObserver) new ResizeObserver(rendered).observe(canvas);
    // Kept on the canvas: a query that nothing refers to may be collected, and its listener
    // with it.
    var watchRatio = function() {
      if (!window.matchMedia) return;
      var query = window.matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
      query.addEventListener('change', function() { rendered(); watchRatio(); }, {once: true});
      canvas.lrcRatioQuery = query;
    };
    watchRatio();
  },

  // The list, read into the page's own objects (the program's memory may move once this
  // returns), replaces the one the canvas kept, and is drawn.
  lrc_show_picture__deps: ['$lrcReadPicture'],
  lrc_show_picture: function(image, numbers, count, texts, textsLength) {
    var picture = lrcReadPicture(HEAPF64.subarray(numbers >> 3, (numbers >> 3) + count),
                                 HEAPU8.subarray(texts, texts + textsLength));
    var canvas = Module.lrcElements[image];
    canvas.lrcPicture = picture;
    canvas.lrcShowName();
    canvas.lrcRender();
  },
});
