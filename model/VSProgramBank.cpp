/*
 * Program i occupies the image from byte 164 i, so program 2 starts at 328; the bank's name is not
 * touched.
 */
#include "VSProgramBank.h"

void TVSProgramBank::Unpack(const uint8_t* image) {
    for (int i = 0; i < ProgramCount; ++i)
        Programs[i].Unpack(image + i * TVSProgram::DumpSize);
}

void TVSProgramBank::Pack(uint8_t* image) const {
    for (int i = 0; i < ProgramCount; ++i)
        Programs[i].Pack(image + i * TVSProgram::DumpSize);
}
