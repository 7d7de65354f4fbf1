# Writes OUTPUT, a C++ fragment with one array of bytes per file:
#   cmake -D OUTPUT=FILE -D "FILES=NAME;PATH;NAME;PATH..." -P EmbedFiles.cmake
#
# The arrays hold the files' bytes as they are, line ends and encoding
# included. They hold nothing of where they were read from, so two builds in
# different folders compile the same text.
set(text "// Made at build time from the template files; not to be edited.\n")
set(files ${FILES})
while(files)
  list(POP_FRONT files name path)
  file(READ ${path} hex HEX)
  if(hex STREQUAL "")
    message(FATAL_ERROR "${path} is empty")
  endif()
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(APPEND text "const unsigned char ${name}[] = {${bytes}};\n")
endwhile()
file(WRITE ${OUTPUT} "${text}")
