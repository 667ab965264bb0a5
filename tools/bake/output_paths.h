#pragma once

#include <string>

#include "bake_options.h"

// Whether every output the bake writes after its builds can be written, checked before any
// lightmap is: the preview picture and the glTF scene each a file in a folder that exists and
// takes new files (each is written beside its place and renamed over it), the scene's name
// ending in .glb or .gltf; the surfaces' folder one that takes new files or can be made.
// Makes and changes nothing. On false `problem` says which output and why, in one line.
bool CheckOutputPaths(const BakeOptions& options, std::string& problem);
