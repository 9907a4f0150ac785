// The page's side of the controls: each control is one element, kept in Module.lrcElements
// under a small number, its handle (0 stands for none), and made with its control's whole
// state when the layer makes its peer. Styles are set through the CSSOM, which the page's
// Content-Security-Policy allows, where style attributes in markup would be refused. The
// functions are called from platform/web/web_window.cpp and web_controls.cpp.

mergeInto(LibraryManager.library, {
    // Makes an element of the tag, of CSS class "lrc-<kind>", as the last child of parent's
    // (none for 0), and returns its handle.
    lrc_make_element: function(tag, kind, parent) {
        var elements = Module.lrcElements || (Module.lrcElements = [null]);
        var element = document.createElement(UTF8ToString(tag));
        var handle = elements.length;
        element.className = 'lrc-' + UTF8ToString(kind);
        element.id = 'lrc-' + handle;
        elements.push(element);
        if (parent) elements[parent].appendChild(element);
        return handle;
    },

    lrc_destroy_element: function(handle) {
        var element = Module.lrcElements[handle];
        if (element) element.remove();
        Module.lrcElements[handle] = null;
    },

    lrc_place_element: function(handle, left, top, width, height) {
        var style = Module.lrcElements[handle].style;
        style.left = left + 'px';
        style.top = top + 'px';
        style.width = width + 'px';
        style.height = height + 'px';
        // A box laid out for a sentence, not a number: a phone's column gives it a row of its
        // own (style.css, lrc-wide).
        var element = Module.lrcElements[handle];
        element.classList.toggle('lrc-wide', element.tagName === 'INPUT' && width >= 250);
    },

    lrc_set_element_font: function(handle, family, pixels, bold, italic, underline, strikeOut, color) {
        var style = Module.lrcElements[handle].style;
        style.fontFamily = UTF8ToString(family);
        style.fontSize = pixels + 'px';
        style.fontWeight = bold ? '700' : '400';
        style.fontStyle = italic ? 'italic' : 'normal';
        var lines = [];
        if (underline) lines.push('underline');
        if (strikeOut) lines.push('line-through');
        style.textDecoration = lines.length ? lines.join(' ') : 'none';
        style.color = UTF8ToString(color);
    },

    lrc_set_element_label: function(handle, name) {
        var text = UTF8ToString(name);
        var element = Module.lrcElements[handle];
        // A drawing shows its name only while something is drawn (web_picture.cpp).
        if (element.lrcShowName) {
            element.lrcName = text;
            element.lrcShowName();
            return;
        }
        if (text) element.setAttribute('aria-label', text);
        else element.removeAttribute('aria-label');
    },

    // A control that the page knows as one that can be disabled (a button, a box, a list) is
    // disabled: greyed, passed by Tab, deaf to clicks and keys, and unavailable to a screen
    // reader. Any other element is marked so for a screen reader and greyed by the style sheet;
    // an element that knows better (a page control, for its tabs) does it itself.
    lrc_set_element_enabled: function(handle, enabled) {
        var element = Module.lrcElements[handle];
        if (element.lrcSetEnabled) element.lrcSetEnabled(enabled !== 0);
        else if ('disabled' in element) element.disabled = !enabled;
        else if (enabled) element.removeAttribute('aria-disabled');
        else element.setAttribute('aria-disabled', 'true');
        element.classList.toggle('lrc-disabled', !enabled);
    },

    // The tab lists are named by the window's title too: a screen reader says what the tabs
    // are of.
    lrc_set_document_title: function(title) {
        document.title = UTF8ToString(title);
        document.querySelectorAll('[role=tablist]').forEach(function(list) {
            list.setAttribute('aria-label', document.title);
        });
    },

    lrc_set_form_size: function(form, width, height) {
        var element = Module.lrcElements[form];
        element.lrcWidth = width;
        element.lrcHeight = height;
        element.style.width = width + 'px';
        element.style.height = height + 'px';
        if (element.lrcFit) element.lrcFit();
    },

    lrc_set_background: function(handle, color) {
        Module.lrcElements[handle].style.backgroundColor = UTF8ToString(color);
    },

    // The window goes in the middle of the page at its own size, never scaled: a browser's
    // zoom is the user's, and enlarges it as everything else. Where the window is taller than
    // the page, it stands at the top and the page scrolls.
    //
    // Where the page is narrower than the window (a phone, a narrow or much zoomed browser
    // window), the window would have to be shrunk or scrolled sideways: each page is laid out
    // in one column instead (style.css, .lrc-narrow), in its reading order, with the text at a
    // size a phone does not zoom in on and boxes tall enough for a finger. The window then
    // fills the browser's, and scrolls within it; its tab strip alone scrolls sideways. The
    // same elements change their places only, so what was typed stays when the phone turns.
    lrc_show_form: function(form) {
        var element = Module.lrcElements[form];
        if (!element.lrcFit) {
            element.lrcFit = function() {
                var width = element.lrcWidth || element.offsetWidth;
                var height = element.lrcHeight || element.offsetHeight;
                var view = document.documentElement;
                var narrow = view.clientWidth < width;
                element.classList.toggle('lrc-narrow', narrow);
                view.classList.toggle('lrc-narrow', narrow);
                element.style.transform = 'none';
                element.style.left = narrow ? '0px' : Math.max(0, (view.clientWidth - width) / 2) + 'px';
                element.style.top = narrow ? '0px' : Math.max(0, (view.clientHeight - height) / 2) + 'px';
                // A sketch keeps its proportions where the column is narrower than it.
                element.querySelectorAll('.lrc-image').forEach(function(image) {
                    image.style.aspectRatio = parseFloat(image.style.width) + ' / ' + parseFloat(image.style.height);
                });
                // A phone's keyboard coming up makes the page shorter (the page asks for that,
                // index.html): the box being typed into is scrolled back into sight.
                var focused = document.activeElement;
                if (narrow && focused && focused.tagName === 'INPUT' && element.contains(focused))
                    focused.scrollIntoView({block: 'nearest'});
            };
            window.addEventListener('resize', element.lrcFit);
        }
        // A screen reader reads the page in the order of its elements, and a phone's column
        // shows them in that order; the layout lists a group's labels, then its boxes, bottom to
        // top. In each part of the window its controls go in the order they stand on the
        // screen, from the top, each label just before its box, the sketches last: they
        // illustrate what the rest says. Only the order in the page changes: on a wide screen
        // each stays where the layout puts it, and Tab keeps the layout's order.
        // A page's controls, made when it is first shown, are ordered then (lrcSelect).
        Module.lrcOrderParts = function(root) {
            var parts = new Set();
            var byId = new Map();
            root.querySelectorAll('[style]').forEach(function(child) {
                if (child.style.top === "" || child.parentElement === element) return;
                parts.add(child.parentElement);
                byId.set(child.id, child);
            });
            parts.forEach(function(part) {
                var placed = [].filter.call(part.children, function(child) { return child.style.top !== ""; });
                // Each control's key once; a label goes where its box stands.
                var keyed = placed.map(function(child) {
                    var box = child.htmlFor ? byId.get(child.htmlFor) : null;
                    var at = box && box.parentElement === part ? box : child;
                    return {child: child, key: [child.classList.contains('lrc-image') ? 1 : 0,
                                                parseFloat(at.style.top), parseFloat(at.style.left),
                                                at === child ? 1 : 0]};
                });
                keyed.sort(function(a, b) {
                    var p = a.key, q = b.key;
                    return p[0] - q[0] || p[1] - q[1] || p[2] - q[2] || p[3] - q[3];
                });
                keyed.forEach(function(entry) { part.appendChild(entry.child); });
            });
        };
        Module.lrcOrderParts(element);
        element.lrcFit();

        Module.lrcForm = element;

        // Ordered and placed while still outside the page, the window joins it in one step,
        // taking the place of its outline, which the page shows until now: the browser lays it
        // out and draws it once.
        var placeholder = document.querySelector('.lrc-placeholder');
        if (placeholder) placeholder.remove();
        document.body.appendChild(element);

        // Results are announced as the program writes them (the button's handler, below).
        if (!Module.lrcStatus) {
            var status = document.createElement('div');
            status.className = 'lrc-status';
            status.setAttribute('role', 'status');
            status.setAttribute('aria-live', 'polite');
            document.body.appendChild(status);
            Module.lrcStatus = status;
        }
        // What the page itself waits to do until the window is there (page.js).
        if (Module.lrcWindowShown) Module.lrcWindowShown();
    },

    // A letter pressed with Ctrl (or a Mac's Command) anywhere in the window, before the
    // control with the focus acts on it. The browser's own action for the key (its print
    // dialog for Ctrl+P) is cancelled only where the program took the key: it answers at once
    // (lrc_short_cut_taken), or it is waiting for a dialog it opened (its print, a message
    // box), which it would not open for a key it leaves alone. Elsewhere the key goes on, and
    // a box copies, pastes and undoes as ever.
    lrc_take_short_cuts: function(form) {
        var element = Module.lrcElements[form];
        if (element.lrcTakesShortCuts) return;
        element.lrcTakesShortCuts = true;
        element.addEventListener('keydown', function(event) {
            if (!(event.ctrlKey || event.metaKey) || event.altKey || event.shiftKey || event.isComposing)
                return;
            // A layout without Latin letters still names the key by its place.
            var letter = /^[a-z]$/i.test(event.key) ? event.key.toUpperCase()
                       : /^Key[A-Z]$/.test(event.code) ? event.code.charAt(3) : null;
            if (!letter) return;
            Module.lrcShortCutTaken = false;
            var ran = Module.lrcRun(function() {
                ccall('lrc_short_cut', null, ['number', 'number'], [form, letter.charCodeAt(0)]);
            });
            if (ran && (Module.lrcShortCutTaken || Module.lrcModals)) {
                event.preventDefault();
                event.stopPropagation();
            }
        }, true);
    },

    lrc_short_cut_taken: function() {
        Module.lrcShortCutTaken = true;
    },

    // Tab visits the controls in the layout's order: each gets its place as a positive
    // tabindex. A page control's place goes to its selected tab, and moves with the selection.
    // A page's controls, made when the page is first shown, take their places then
    // (lrcSelect).
    lrc_set_tab_sequence: function(handles, count) {
        var sequence = Array.from(HEAP32.subarray(handles >> 2, (handles >> 2) + count));
        Module.lrcApplyTabSequence = function() {
            sequence.forEach(function(handle, i) {
                var element = Module.lrcElements[handle];
                if (!element) return;
                if (element.lrcSetTabIndex) element.lrcSetTabIndex(i + 1);
                else element.tabIndex = i + 1;
            });
        };
        Module.lrcApplyTabSequence();
    },

    // The tabs stand in one row, each caption whole. Where they need more room than the page
    // control has, the row scrolls sideways: by a swipe, or with the arrows at its end, as on
    // Windows (a phone's one column leaves the row to its swipe and scroll bar); the selected
    // tab is always scrolled into sight.
    lrc_make_page_control: function(control, tabList, body) {
        var element = Module.lrcElements[control];
        var list = Module.lrcElements[tabList];
        list.setAttribute('role', 'tablist');
        if (document.title) list.setAttribute('aria-label', document.title);
        element.appendChild(list);
        element.appendChild(Module.lrcElements[body]);
        element.lrcTabs = [];
        element.lrcPages = [];
        element.lrcActive = -1;
        element.lrcTabIndex = 0;
        // The arrows are for the mouse: the keys and a screen reader reach every tab through
        // the tab list itself.
        var arrows = document.createElement('div');
        arrows.className = 'lrc-tab-arrows';
        arrows.setAttribute('aria-hidden', 'true');
        element.appendChild(arrows);
        // Scrolls the row just enough to show the tab whole; the first and the last tab to the
        // row's very ends, with the selected tab's frame that stands out over them.
        function bringIn(index) {
            var tabs = element.lrcTabs;
            if (index === 0) {
                list.scrollLeft = 0;
            } else if (index === tabs.length - 1) {
                list.scrollLeft = list.scrollWidth;
            } else {
                var row = list.getBoundingClientRect();
                var place = tabs[index].getBoundingClientRect();
                if (place.left < row.left) list.scrollLeft -= row.left - place.left;
                else if (place.right > row.right) list.scrollLeft += place.right - row.right;
            }
        }
        // Scrolls the row by one tab: the first one out of sight on that side comes in.
        function scrollByTab(forward) {
            var row = list.getBoundingClientRect();
            var count = element.lrcTabs.length;
            for (var step = 0; step < count; ++step) {
                var index = forward ? step : count - 1 - step;
                var place = element.lrcTabs[index].getBoundingClientRect();
                if (forward ? place.right > row.right + 1 : place.left < row.left - 1) {
                    bringIn(index);
                    return;
                }
            }
        }
        var arrowButtons = [false, true].map(function(forward) {
            var arrow = document.createElement('button');
            arrow.type = 'button';
            arrow.tabIndex = -1;
            arrow.className = forward ? 'lrc-tab-next' : 'lrc-tab-previous';
            // Where the row does not scroll, as it starts, neither goes anywhere.
            arrow.disabled = true;
            arrow.addEventListener('click', function() { scrollByTab(forward); });
            arrows.appendChild(arrow);
            return arrow;
        });
        // Each arrow is disabled at its end of the row; changed only when it changes, so that
        // a window laid out again is not told it changed.
        function showArrowsAt() {
            var end = list.scrollWidth - list.clientWidth;
            [list.scrollLeft <= 0, list.scrollLeft >= end - 1].forEach(function(atEnd, i) {
                if (arrowButtons[i].disabled !== atEnd) arrowButtons[i].disabled = atEnd;
            });
        }
        list.addEventListener('scroll', showArrowsAt, {passive: true});
        // Whenever the row's or a tab's size changes (a caption, the font coming in, the
        // window laid out in one column) and when a tab is selected.
        element.lrcReveal = function() {
            element.classList.toggle('lrc-tabs-overflow', list.scrollWidth > list.clientWidth + 1);
            if (element.lrcActive >= 0) bringIn(element.lrcActive);
            showArrowsAt();
        };
        element.lrcResized = new ResizeObserver(element.lrcReveal);
        element.lrcResized.observe(list);
        // The user's choice of a page: the program makes the page's controls the first time,
        // before it shows.
        element.lrcChoose = function(index) {
            if (index !== element.lrcActive && index >= 0 && index < element.lrcTabs.length)
                ccall('lrc_page_chosen', null, ['number', 'number'], [control, index]);
            element.lrcSelect(index, true);
        };
        element.lrcSelect = function(index, focus) {
            if (index < 0 || index >= element.lrcTabs.length) return;
            // Controls made in a page since the window was shown are ordered, placed in the
            // Tab sequence and fitted as the window's others were when it was shown.
            var panel = element.lrcPages[index];
            if (Module.lrcForm && panel.lrcOrderedWith !== panel.childElementCount) {
                panel.lrcOrderedWith = panel.childElementCount;
                Module.lrcOrderParts(panel);
                if (Module.lrcApplyTabSequence) Module.lrcApplyTabSequence();
                Module.lrcForm.lrcFit();
            }
            element.lrcActive = index;
            element.lrcTabs.forEach(function(tab, i) {
                var selected = i === index;
                tab.setAttribute('aria-selected', selected ? 'true' : 'false');
                tab.tabIndex = selected ? element.lrcTabIndex : -1;
                element.lrcPages[i].hidden = !selected;
            });
            if (focus) element.lrcTabs[index].focus();
            element.lrcReveal();
        };
        element.lrcSetEnabled = function(enabled) {
            element.lrcTabs.concat(arrowButtons).forEach(function(button) { button.disabled = !enabled; });
            if (enabled) showArrowsAt();
        };
        element.lrcSetTabIndex = function(tabIndex) {
            element.lrcTabIndex = tabIndex;
            element.lrcSelect(element.lrcActive, false);
        };
        // The arrow keys, Home and End move along the tab strip, as WAI-ARIA's tabs pattern
        // has it; Ctrl+Tab is the browser's.
        list.addEventListener('keydown', function(event) {
            var count = element.lrcTabs.length;
            var next = {
                ArrowRight: element.lrcActive + 1, ArrowDown: element.lrcActive + 1,
                ArrowLeft: element.lrcActive - 1, ArrowUp: element.lrcActive - 1,
                Home: 0, End: count - 1
            }[event.key];
            if (next === undefined || event.altKey || event.ctrlKey || event.metaKey) return;
            event.preventDefault();
            element.lrcChoose((next + count) % count);
        });
    },

    // The page is already in the body, where it was made.
    lrc_add_page: function(control, tabList, page, caption) {
        var element = Module.lrcElements[control];
        var panel = Module.lrcElements[page];
        var tab = document.createElement('button');
        var index = element.lrcTabs.length;
        tab.type = 'button';
        tab.className = 'lrc-tab';
        tab.id = panel.id + '-tab';
        tab.setAttribute('role', 'tab');
        tab.setAttribute('aria-controls', panel.id);
        tab.textContent = UTF8ToString(caption);
        tab.addEventListener('click', function() { element.lrcChoose(index); });
        panel.setAttribute('role', 'tabpanel');
        panel.setAttribute('aria-labelledby', tab.id);
        Module.lrcElements[tabList].appendChild(tab);
        element.lrcTabs.push(tab);
        element.lrcPages.push(panel);
        element.lrcResized.observe(tab);
        element.lrcSelect(element.lrcActive < 0 ? 0 : element.lrcActive, false);
    },

    lrc_set_page_caption: function(control, index, caption) {
        var tab = Module.lrcElements[control].lrcTabs[index];
        if (tab) tab.textContent = UTF8ToString(caption);
    },

    lrc_select_page: function(control, index) {
        Module.lrcElements[control].lrcSelect(index, false);
    },

    lrc_make_group_box: function(box, fieldset, legend) {
        var element = Module.lrcElements[fieldset];
        element.appendChild(Module.lrcElements[legend]);
        Module.lrcElements[box].appendChild(element);
    },

    // Texts come with their length, both ways: a NUL in them is a character like any other.
    lrc_set_text: function(handle, text, length) {
        Module.lrcElements[handle].textContent =
            new TextDecoder().decode(HEAPU8.subarray(text, text + length));
    },

    lrc_set_label_target: function(label, control) {
        var element = Module.lrcElements[label];
        var target = control ? Module.lrcElements[control] : null;
        if (target && target.labels !== undefined) element.htmlFor = target.id;
        else element.removeAttribute('for');
    },

    lrc_set_label_wrap: function(label, wrap) {
        Module.lrcElements[label].classList.toggle('lrc-wrap', wrap !== 0);
    },

    // A phone shows its keypad with digits; any text may still be typed or pasted, and is
    // judged by the program as on the desktop. A pasted text keeps only its first line, as a
    // native single-line box does: a spreadsheet's cell comes with a line break.
    lrc_make_edit: function(edit) {
        var element = Module.lrcElements[edit];
        element.type = 'text';
        element.inputMode = 'numeric';
        element.autocomplete = 'off';
        element.spellcheck = false;
        element.setAttribute('autocapitalize', 'off');
        element.addEventListener('input', function() {
            ccall('lrc_text_changed', null, ['number'], [edit]);
        });
        element.addEventListener('paste', function(event) {
            if (element.readOnly) return;
            var text = event.clipboardData ? event.clipboardData.getData('text/plain') : "";
            var lineBreak = -1;
            for (var i = 0; i < text.length && lineBreak < 0; ++i) {
                var code = text.charCodeAt(i);
                if (code === 10 || code === 13) lineBreak = i;
            }
            if (lineBreak < 0) return;
            event.preventDefault();
            element.setRangeText(text.slice(0, lineBreak), element.selectionStart,
                                 element.selectionEnd, 'end');
            element.dispatchEvent(new Event('input', {bubbles: true}));
        });
    },

    // The text as typed, its length in bytes through length: whatever follows a NUL is part of
    // it, and the program judges it whole.
    lrc_edit_text: function(edit, length) {
        var text = Module.lrcElements[edit].value;
        var size = lengthBytesUTF8(text);
        var buffer = _malloc(size + 1);
        stringToUTF8(text, buffer, size + 1);
        HEAP32[length >> 2] = size;
        return buffer;
    },

    // Shows the start of the text, as a native box given a text does: an input's, and a
    // textarea's first line.
    lrc_set_edit_text: function(edit, text, length) {
        var element = Module.lrcElements[edit];
        var value = new TextDecoder().decode(HEAPU8.subarray(text, text + length));
        if (Module.lrcPressing && value !== element.value) Module.lrcChanged.add(element);
        element.value = value;
        element.scrollTop = 0;
        element.scrollLeft = 0;
    },

    // Read-only, the box keeps the focus and its text can be selected and copied; a phone
    // brings up no keyboard for it. Its background says so, as on Windows; none given is the
    // style sheet's white again.
    lrc_set_edit_read_only: function(edit, readOnly, background) {
        var element = Module.lrcElements[edit];
        element.readOnly = readOnly !== 0;
        element.style.backgroundColor = UTF8ToString(background);
    },

    // A box of several lines of any text: no spelling marks, no capitals the phone's keyboard
    // would put at each line's start, the keyboard for text. It takes the edit boxes' look
    // (lrc-edit) besides its own. The browser's own keys serve: Enter starts a line, Tab leaves
    // the box, a paste keeps its lines as plain text.
    lrc_make_memo: function(memo) {
        var element = Module.lrcElements[memo];
        element.classList.add('lrc-edit');
        element.inputMode = 'text';
        element.autocomplete = 'off';
        element.spellcheck = false;
        element.setAttribute('autocapitalize', 'off');
        element.setAttribute('autocorrect', 'off');
        element.wrap = 'soft';
        element.addEventListener('input', function() {
            ccall('lrc_text_changed', null, ['number'], [memo]);
        });
    },

    // A press of a button, an entry the user picks from a list, or a pointer going down on an
    // image (pointer: its button and point) runs the program's handler; while one is being
    // handled, or a box or dialog it showed is open (Module.lrcModals, js/modals.js), no other
    // is taken. The boxes whose texts it changed are
    // announced once it is done, each by its label, in a polite live region: a screen reader
    // says the results without leaving the control.
    lrc_install_handler_runner: function() {
        if (Module.lrcRun) return;
        // The window's short cuts (lrc_take_short_cuts) run the same way: false where a handler
        // is running already.
        Module.lrcRun = function(call) {
            if (Module.lrcPressing || Module.lrcModals) return false;
            Module.lrcPressing = true;
            Module.lrcChanged = new Set();
            Promise.resolve(call())
                .finally(function() {
                    Module.lrcPressing = false;
                    var said = [];
                    Module.lrcChanged.forEach(function(box) {
                        var label = box.labels && box.labels[0] ? box.labels[0].textContent
                                                                : box.getAttribute('aria-label') || "";
                        said.push((label + ' ' + box.value).trim());
                    });
                    if (said.length && Module.lrcStatus) Module.lrcStatus.textContent = said.join('，');
                });
            return true;
        };
        Module.lrcRunHandler = function(control, pointer) {
            Module.lrcRun(function() {
                return pointer ? ccall('lrc_mouse_down', null, ['number', 'number', 'number', 'number'],
                                       [control].concat(pointer))
                               : ccall('lrc_press', null, ['number'], [control]);
            });
        };
    },

    // A held-down Enter presses once: its repeats would press again as soon as the box it
    // brought is closed.
    lrc_make_button: function(button) {
        var element = Module.lrcElements[button];
        element.type = 'button';
        element.addEventListener('keydown', function(event) {
            if (event.repeat && (event.key === 'Enter' || event.key === ' ')) event.preventDefault();
        });
        element.addEventListener('click', function() { Module.lrcRunHandler(button); });
    },

    // The closed box shows the selected entry's short form, the open list every entry's whole
    // text: the options hold the whole texts, and the selected one carries its short form as
    // its label while the list is closed. Whatever may open the list (a press, a touch, a key)
    // takes the labels off first, and they come back once the list is closed again, or on the
    // next frame where it did not open (a key that only moved the selection, or Tab). A phone's
    // picker opens after the touch ends: a touch waits for it a while before giving up.
    lrc_make_combo_box: function(handle) {
        var select = Module.lrcElements[handle];
        select.lrcShowShortForm = function() {
            for (var i = 0; i < select.options.length; ++i) {
                var option = select.options[i];
                if (i === select.selectedIndex && option.lrcShort !== option.text)
                    option.label = option.lrcShort;
                else
                    option.removeAttribute('label');
            }
        };
        var watchesOpen = typeof CSS !== 'undefined' && CSS.supports('selector(:open)');
        var watching = 0;
        function choosing(patience) {
            for (var i = 0; i < select.options.length; ++i) select.options[i].removeAttribute('label');
            if (!watchesOpen) return;
            var round = ++watching, since = performance.now(), seenOpen = false;
            function watch() {
                if (round !== watching) return;
                var open = select.matches(':open');
                seenOpen = seenOpen || open;
                if (open || (!seenOpen && performance.now() - since < patience))
                    requestAnimationFrame(watch);
                else
                    select.lrcShowShortForm();
            }
            requestAnimationFrame(watch);
        }
        select.addEventListener('pointerdown', function() { choosing(1000); });
        select.addEventListener('keydown', function() { choosing(0); });
        // The page's own list takes the focus from the box while it is open.
        select.addEventListener('blur', function() {
            if (!watchesOpen || !select.matches(':open')) select.lrcShowShortForm();
        });
        select.addEventListener('change', function() {
            select.lrcShowShortForm();
            Module.lrcRunHandler(handle);
        });
    },

    lrc_clear_combo_box: function(handle) {
        Module.lrcElements[handle].replaceChildren();
    },

    lrc_add_combo_entry: function(handle, shortForm, shortLength, whole, wholeLength) {
        var decoder = new TextDecoder();
        var option = document.createElement('option');
        option.text = decoder.decode(HEAPU8.subarray(whole, whole + wholeLength));
        option.lrcShort = decoder.decode(HEAPU8.subarray(shortForm, shortForm + shortLength));
        Module.lrcElements[handle].appendChild(option);
    },

    lrc_combo_box_index: function(handle) {
        return Module.lrcElements[handle].selectedIndex;
    },

    lrc_set_combo_box_index: function(handle, index) {
        var select = Module.lrcElements[handle];
        select.selectedIndex = index;
        select.lrcShowShortForm();
    },

    // Mouse, finger and pen alike: the button that went down (a touch is the left one) and the
    // point in the picture's pixels. A canvas shown narrower than the layout has it (a phone's
    // column) is scaled back to the layout's size, by the size it is shown at to a fraction of
    // a pixel: offsetWidth and offsetHeight are rounded, which would be off by a picture pixel
    // near the far edge. The browser's other buttons (back, forward) are not the program's.
    lrc_listen_for_pointer: function(image) {
        var canvas = Module.lrcElements[image];
        var deliver = function(event) {
            var button = [0, 2, 1][event.button];
            if (button === undefined) return;
            var shown = canvas.getBoundingClientRect();
            var point = function(offset, layout, shownLength) {
                var at = Math.floor(shownLength > 0 ? offset * layout / shownLength : offset);
                return Math.min(Math.max(at, 0), Math.max(layout - 1, 0));
            };
            var width = parseFloat(canvas.style.width) || shown.width;
            var height = parseFloat(canvas.style.height) || shown.height;
            Module.lrcRunHandler(image, [button, point(event.clientX - shown.left, width, shown.width),
                                         point(event.clientY - shown.top, height, shown.height)]);
        };
        // A finger that goes down on the picture may be starting to scroll the page: its touch
        // counts once it lifts, unless the browser took it for a scroll (pointercancel).
        var touch = null;
        canvas.addEventListener('pointerdown', function(event) {
            if (event.pointerType === 'touch') touch = event.pointerId;
            else deliver(event);
        });
        canvas.addEventListener('pointerup', function(event) {
            if (event.pointerType !== 'touch' || event.pointerId !== touch) return;
            touch = null;
            deliver(event);
        });
        canvas.addEventListener('pointercancel', function() { touch = null; });
        // As on the desktop, a press on the picture leaves the focus where it was: on the OK of
        // the message box that the handler may have brought, which the press that follows the
        // pointer's going down would otherwise take it from. And the right button is the
        // program's: no menu of the browser's over the picture.
        canvas.addEventListener('mousedown', function(event) { event.preventDefault(); });
        canvas.addEventListener('contextmenu', function(event) { event.preventDefault(); });
    }
});
