// The web backend's modals: the message and error boxes, the file dialogs and the flow of
// the print. None waits inside a call: each shows itself and returns, and once it has
// closed it gives its number back to the program (lrc_modal_closed, web_modal.cpp), which
// runs what the page left for after it. Until then no other handler runs
// (Module.lrcModals, web_controls.cpp), as no window takes a click under a desktop's
// modal box.

mergeInto(LibraryManager.library, {
    // A modal is open from now until closed(answer) is called, which hands the answer to the
    // program through the handler runner, so that the boxes the continuation fills are
    // announced as a handler's are.
    $lrcOpenModal: function(modal) {
        Module.lrcModals = (Module.lrcModals || 0) + 1;
        var done = false;
        return function(answer) {
            if (done) return;
            done = true;
            Module.lrcModals -= 1;
            var run = function() { _lrc_modal_closed(modal, answer); };
            if (!(Module.lrcRun && Module.lrcRun(run))) run();
        };
    },

    // Named by its caption, described by its text, one OK button with the focus; Enter and
    // Esc close it. Once it is closed the focus goes back where it was, and then the
    // program hears of it.
    lrc_show_box__deps: ['$lrcOpenModal'],
    lrc_show_box: function(caption, captionLength, text, textLength, error, family, pixels, modal) {
        var closed = lrcOpenModal(modal);
        // The texts come with their lengths: a NUL quoted from an input is shown.
        var string = function(utf8, length) {
            return new TextDecoder().decode(HEAPU8.subarray(utf8, utf8 + length));
        };
        var previous = document.activeElement;
        var box = document.createElement('dialog');
        var serial = (Module.lrcBoxes = (Module.lrcBoxes || 0) + 1);
        box.className = 'lrc-box';
        box.setAttribute('role', 'alertdialog');
        box.setAttribute('aria-modal', 'true');
        box.setAttribute('aria-labelledby', 'lrc-box-title-' + serial);
        box.setAttribute('aria-describedby', 'lrc-box-text-' + serial);
        box.style.fontFamily = UTF8ToString(family);
        box.style.fontSize = pixels + 'px';

        var title = document.createElement('div');
        title.className = 'lrc-box-title';
        title.id = 'lrc-box-title-' + serial;
        title.textContent = string(caption, captionLength);

        var body = document.createElement('div');
        body.className = 'lrc-box-body';
        if (error) {
            var svg = 'http://www.w3.org/2000/svg';
            var icon = document.createElementNS(svg, 'svg');
            icon.setAttribute('class', 'lrc-box-icon');
            icon.setAttribute('viewBox', '0 0 32 32');
            icon.setAttribute('aria-hidden', 'true');
            var disc = document.createElementNS(svg, 'circle');
            disc.setAttribute('cx', '16');
            disc.setAttribute('cy', '16');
            disc.setAttribute('r', '15');
            disc.setAttribute('fill', '#e81123');
            var cross = document.createElementNS(svg, 'path');
            cross.setAttribute('d', 'M10 10 L22 22 M22 10 L10 22');
            cross.setAttribute('stroke', '#ffffff');
            cross.setAttribute('stroke-width', '3');
            cross.setAttribute('stroke-linecap', 'round');
            icon.appendChild(disc);
            icon.appendChild(cross);
            body.appendChild(icon);
        }
        var message = document.createElement('p');
        message.className = 'lrc-box-text';
        message.id = 'lrc-box-text-' + serial;
        message.textContent = string(text, textLength);
        // The conversion's message is English within the Chinese page: said so, a
        // screen reader reads it in an English voice. Whatever it quotes between
        // its apostrophes is the user's and decides nothing.
        var own = message.textContent.replace(/'[^]*'/, "");
        var latin = false, chinese = false;
        for (var i = 0; i < own.length; ++i) {
            var code = own.charCodeAt(i);
            if ((code | 32) >= 97 && (code | 32) <= 122) latin = true;
            if ((code >= 0x2e80 && code <= 0x9fff) || (code >= 0xff00 && code <= 0xffef)) chinese = true;
        }
        if (latin && !chinese) message.lang = 'en';
        body.appendChild(message);

        var buttons = document.createElement('div');
        buttons.className = 'lrc-box-buttons';
        var ok = document.createElement('button');
        ok.type = 'button';
        ok.textContent = 'OK';
        ok.addEventListener('click', function() { box.close(); });
        // The key that brought the box, held down, neither closes it at once nor,
        // once closed, brings it again: repeats are not presses.
        box.addEventListener('keydown', function(event) {
            if (event.repeat && (event.key === 'Enter' || event.key === ' '))
                event.preventDefault();
        });
        // A click beside the OK button (the box's margin, the dimmed page around
        // it) leaves the focus on the button, where Enter closes the box.
        box.addEventListener('mousedown', function(event) {
            if (event.target !== ok) event.preventDefault();
        });
        buttons.appendChild(ok);

        box.appendChild(title);
        box.appendChild(body);
        box.appendChild(buttons);
        document.body.appendChild(box);
        box.addEventListener('close', function() {
            box.remove();
            if (previous && previous.isConnected && previous.focus) previous.focus();
            closed(0);
        }, {once: true});
        box.showModal();
        ok.focus();
    },

    // A Blob under the name, through a link that is clicked and removed at once. The link's
    // address is let go a minute later: Chromium has the bytes by then, and a revoked address
    // would cut a slow download short.
    lrc_download: function(name, nameLength, bytes, length) {
        var text = new TextDecoder().decode(HEAPU8.subarray(name, name + nameLength));
        var blob = new Blob([HEAPU8.slice(bytes, bytes + length)], {type: 'application/octet-stream'});
        var link = document.createElement('a');
        link.href = URL.createObjectURL(blob);
        link.download = text;
        link.style.display = 'none';
        document.body.appendChild(link);
        link.click();
        link.remove();
        setTimeout(function() { URL.revokeObjectURL(link.href); }, 60000);
    },

    // The picker for one file of the kinds accepted (".lrc.json,.json", or "" for any),
    // clicked while the press that asked for it is being handled, as the browser requires.
    // Once it closes, the answer: 0 when the user cancelled; else the file's name and,
    // unless it is larger than maxBytes (2) or the browser could not read it (3, its words
    // in place of the bytes), its bytes (1), kept for lrc_take_opened. A file input's
    // "cancel" event says the picker closed without a file.
    lrc_open_file__deps: ['$lrcOpenModal'],
    lrc_open_file: function(accept, acceptLength, maxBytes, modal) {
        var closed = lrcOpenModal(modal);
        var input = document.createElement('input');
        input.type = 'file';
        var kinds = new TextDecoder().decode(HEAPU8.subarray(accept, accept + acceptLength));
        if (kinds) input.accept = kinds;
        input.style.display = 'none';
        input.setAttribute('aria-hidden', 'true');
        document.body.appendChild(input);
        var read = function(file) {
            input.remove();
            if (!file) return closed(0);
            var encoder = new TextEncoder();
            Module.lrcOpened = {name: encoder.encode(file.name), bytes: new Uint8Array(0)};
            if (file.size > maxBytes) return closed(2);
            file.arrayBuffer().then(function(buffer) {
                var bytes = new Uint8Array(buffer);
                if (bytes.length > maxBytes) return closed(2);
                Module.lrcOpened.bytes = bytes;
                closed(1);
            }, function(error) {
                Module.lrcOpened.bytes = encoder.encode(String(error && error.message || error));
                closed(3);
            });
        };
        input.addEventListener('change', function() {
            read(input.files && input.files.length ? input.files[0] : null);
        }, {once: true});
        input.addEventListener('cancel', function() { read(null); }, {once: true});
        input.click();
    },

    lrc_opened_length: function(bytes) {
        var opened = Module.lrcOpened;
        return opened ? (bytes ? opened.bytes : opened.name).length : 0;
    },

    // Copies what lrc_open_file kept into the program's buffers, then lets it go.
    lrc_take_opened: function(name, bytes) {
        var opened = Module.lrcOpened;
        HEAPU8.set(opened.name, name);
        HEAPU8.set(opened.bytes, bytes);
        Module.lrcOpened = null;
    },

    // The print of pages already read out of the program's memory (web_print_dialog.cpp):
    // once the program's faces are in, the part of the page kept for print is made
    // (Module.lrcMakePrintPart) and the browser prints it, under the book's title, which
    // the browser names a PDF after. The program hears of it back in the browser's loop,
    // after the print has returned.
    lrc_print_pages__deps: ['$lrcOpenModal'],
    lrc_print_pages: function(name, nameLength, modal) {
        var closed = lrcOpenModal(modal);
        var title = new TextDecoder().decode(HEAPU8.subarray(name, name + nameLength));
        var make = Module.lrcMakePrintPart;
        Module.lrcMakePrintPart = null;
        var faces = !document.fonts ? Promise.resolve() : Promise.all(["400", "700"].map(function(weight) {
            return document.fonts.load(weight + ' 16px ' + Module.lrcPrintFamily, '避雷针计算');
        })).catch(function() {});
        faces.then(function() {
            var old = document.querySelector('.lrc-print');
            if (old) old.remove();
            document.body.appendChild(make());
            var before = document.title;
            document.title = title;
            try {
                window.print();
            } finally {
                document.title = before;
            }
        }).finally(function() {
            setTimeout(function() { closed(1); }, 0);
        });
    },
});
