#pragma once

#include <string>

#include "lights/light_file.h"

// Why the light file `fileName` cannot be taken for what its writer wrote: it is of another
// version, ends inside its header, its records or its ambient colour, or is there but is no
// file that opens. Empty when it reads whole, and when there is none, since a level may have
// no lights yet. `contents` is what ReadLightFileContents made of it.
std::string LightFileDamage(const char* fileName, const LightFileContents& contents);
// The same, reading the file.
std::string LightFileDamage(const char* fileName);
