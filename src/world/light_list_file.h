#pragma once

// The level's light file and the light list: reading adds each record's light with its
// lightmap targets, so this sits above lights/ and lightmap/. The format is lights/light_file.h.

// Adds every complete record of the file to the light list, in file order, and takes the
// ambient colour when the file holds it. A file of another version adds nothing. A file that
// did not read whole (lights/light_file_damage.h) is moved aside as "<name>.bak" by the next
// WriteLightFile of the same name. Returns 0 when nothing could be read.
int ReadLightFile(const char* fileName);

// A light file that is there but cannot be opened adds no lights, as a missing one; unlike a
// missing one it is moved aside by the next WriteLightFile of the same name.
void NoteUnopenedLightFile(const char* fileName);

// Writes the light list through a temporary file that replaces the old one only when it is
// complete. Returns 0 when the file was not written.
int WriteLightFile(const char* fileName);
