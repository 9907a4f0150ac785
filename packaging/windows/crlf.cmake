# cmake -DINPUT=… -DOUTPUT=… -P crlf.cmake
# Copies a text file with Windows line endings: Notepad before Windows 10 (1809) shows a
# text with bare line feeds as one long line, so the licences would lose their paragraphs.
file(READ "${INPUT}" text)
# Lines that already end in CR LF keep a single CR.
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE "${OUTPUT}.tmp" "${text}")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
