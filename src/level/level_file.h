#pragma once

#include <cstdio>

#include "level/level.h"

// Reads a level file into an empty Level. On any failure the Level is left empty.
int ReadLevelFile(Level& level, const char* path);
int ReadLevelObject(LevelObject& object, FILE* file);
int ReadMesh(Mesh& mesh, FILE* file);

void ReleaseLevel(Level& level);
void ReleaseLevelObject(LevelObject& object);
void ReleaseMesh(Mesh& mesh);
