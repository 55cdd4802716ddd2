// Search-path stand-in: time stamps of files, to tell when a file changed.
#pragma once

class ruDir;

// Whether the file was there and, if so, when it was last written.
struct ruTimeStamp_tag;

// A stamp of no file.
ruTimeStamp_tag* ruCreateTimeStamp();
void ruDestroyTimeStamp(ruTimeStamp_tag* stamp);
void ruCopyTimeStamp(ruTimeStamp_tag* to, const ruTimeStamp_tag* from);
// The stamp of a file directly in the folder; a name with a separator, or a folder no longer
// valid, gives the stamp of no file.
void ruGetTimeStampFromDir(const ruDir& folder, const char* fileName, ruTimeStamp_tag* to);
// Whether the file's stamp now differs from the stored one. The file is read again on every call,
// whatever the refresh setting.
bool ruHasFileChanged(const ruDir& folder, const char* fileName, const ruTimeStamp_tag* stamp, int refresh);
bool ruIsFileTimeStampDifferent(const ruTimeStamp_tag* a, const ruTimeStamp_tag* b);
