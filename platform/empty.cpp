// Keeps a stand-in library non-empty before its first source exists.
