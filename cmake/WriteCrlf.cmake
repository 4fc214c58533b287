# cmake -DIN=<text file> -DOUT=<copy> -P WriteCrlf.cmake
# Copies a text file with Windows line endings, as Notepad wants them.
file(READ "${IN}" text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE "${OUT}" "${text}")
