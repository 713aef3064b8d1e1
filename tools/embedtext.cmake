# Writes a C++ source file holding the text of a file as one string, so that the program
# carries its own copy of an asset: cmake -DIN=FILE -DOUT=FILE.cpp -DNAME=identifier -P
file(READ "${IN}" text)
set(source "// Generated from ${IN} at build time: do not edit.\n")
string(APPEND source "namespace vemo {\nextern const char ${NAME}[];\n")
string(APPEND source "const char ${NAME}[] = R\"vemoasset(${text})vemoasset\";\n}  // namespace vemo\n")
file(WRITE "${OUT}.new" "${source}")
file(COPY_FILE "${OUT}.new" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.new")
