# cmake -DNAME=... -DINPUT=... -DOUTPUT=... -P ResourceToCpp.cmake
file(READ "${INPUT}" hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" bytes "${bytes}")
file(WRITE "${OUTPUT}.new"
"// Generated from ${INPUT}.
#include \"lcl/Resources.h\"

namespace {
const unsigned char Data[] = {
${bytes}
};
const lcl::TResourceRegistration Registration(\"${NAME}\", Data, sizeof Data);
}  // namespace
")
file(RENAME "${OUTPUT}.new" "${OUTPUT}")
