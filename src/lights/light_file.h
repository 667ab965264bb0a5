#pragma once

// The light file: version 1, the light count, one 84-byte record per light in list order,
// then the ambient colour.

// Adds every complete record of the file to the light list, in file order, and takes the
// ambient colour when the file holds it. A file of another version adds nothing and is
// moved aside by the next WriteLightFile of the same name. Returns 0 when nothing could be
// read.
int ReadLightFile(const char* fileName);

// Writes the light list through a temporary file that replaces the old one only when it is
// complete. Returns 0 when the file was not written.
int WriteLightFile(const char* fileName);
