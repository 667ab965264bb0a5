#pragma once

// The level's light file and the light list: reading adds each record's light with its
// lightmap targets, so this sits above lights/ and lightmap/. The format is lights/light_file.h.

// Adds every complete record of the file to the light list, in file order, and takes the
// ambient colour when the file holds it. A file of another version adds nothing and is
// moved aside by the next WriteLightFile of the same name. Returns 0 when nothing could be
// read.
int ReadLightFile(const char* fileName);

// Writes the light list through a temporary file that replaces the old one only when it is
// complete. Returns 0 when the file was not written.
int WriteLightFile(const char* fileName);
