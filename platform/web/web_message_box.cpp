// The message box and the error box: a modal dialog of the page, which the program waits
// for as it waits for a desktop box to be dismissed.

#include <emscripten.h>

#include "platform/backend.h"
#include "platform/web/web_program_font.h"

// Named by its caption, described by its text, one OK button with the focus; Enter and
// Esc close it. Resolves once it is closed, the focus back where it was. The program
// waits here (Asyncify) with its handler's stack kept, so a handler reads as it does on
// the desktop.
EM_ASYNC_JS(void, lrc_show_box,
            (const char *caption, int captionLength, const char *text, int textLength, int error,
             const char *family, int pixels),
            {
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
                await new Promise(function(resolve) {
                    box.addEventListener('close', resolve, {once: true});
                    box.showModal();
                    ok.focus();
                });
                box.remove();
                if (previous && previous.isConnected && previous.focus) previous.focus();
            });

namespace backend {

void ShowBox(const std::string &caption, const std::string &text, TMsgDlgType type) {
    lrc_show_box(caption.data(), static_cast<int>(caption.size()), text.data(),
                 static_cast<int>(text.size()), type == TMsgDlgType::mtError,
                 web_backend::CssFontFamily("").c_str(), web_backend::kMessageFontPixels);
}

} // namespace backend
