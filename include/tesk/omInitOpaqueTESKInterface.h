// The host interface's start-up: what the dispatcher's object system calls when it is made and
// when it attaches to a dispatcher.
#pragma once

#include <tesk/Export.h>

class ruPath;

/// Starts the class system once per process: the context, the performance commands and the
/// feature switches "ObjectToStructConversion", "isheterogeneous" and "TreeConnect". Later calls,
/// and calls made while the first one runs, do nothing.
TESK_API void omInitOpaqueTESKInterface();
/// Registers the commands "TimeInfoClear" and "TimeInfoDisplay".
TESK_API void teskInitPerfTools();
/// What the two commands run: the utilities library's timing table, cleared or shown.
TESK_API void omTimeInfoClear();
TESK_API void omTimeInfoDisplay();

/// Has the search path report its folder changes to the class system, and enters the package
/// folders of the current folder. Errors of the class system's path updates reach the caller.
TESK_API void omRegisterPathInterest(const ruPath& path);
