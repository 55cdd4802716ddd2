// Services stand-in: what the environment knows about the arrays it passes to functions, and about
// files.
#pragma once

struct vqArray_tag;

// The variable name the array was passed as; null when it has none.
const char* ioGetArrayName(const vqArray_tag* array);

struct ioFileStatus {
    unsigned long long size = 0;
};
// The status of a file that can be opened for reading; false, leaving status as it was, for a
// missing or unreadable file or a folder.
bool ioGetFileStatus(const char* path, ioFileStatus* status);

namespace svsim {

// Gives an array the variable name ioGetArrayName reports; null removes it. Names are kept
// by array address: clear them when the arrays go.
void setArrayName(const vqArray_tag* array, const char* name);
void clearArrayNames();

} // namespace svsim
