// Search-path stand-in: which of two folders the path reaches first.
#pragma once

class ruDir;

// The folder whose path entry is searched first, the current folder before every entry; a with
// both under the same entry or neither on the path, and a folder no longer valid after a valid one.
const ruDir& ruSelectDirFirstOnPath(const ruDir& a, const ruDir& b);
