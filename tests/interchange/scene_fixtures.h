#pragma once

#include <filesystem>
#include <string>

// Small source scenes written by the tests.

// A closed unit-sized box (12 triangles, base UVs per face) of material "paint" as OBJ text;
// `mtlName` is named by mtllib when not empty.
std::string BoxObj(const std::string& mtlName = "", float size = 1);

// An MTL file with material "paint": diffuse colour `kd` ("r g b") and map_Kd `texture` when
// not empty.
std::string PaintMtl(const std::string& kd, const std::string& texture = "");

// A PNG of one colour.
void WriteSolidPng(const std::filesystem::path& path, int width, int height, uint8_t red,
                   uint8_t green, uint8_t blue);

// A flat grid of columns x rows quads (two triangles each) in one OBJ object.
std::string GridObj(int columns, int rows);

// Small sources on which assimp 5.2.5 itself fails: a glTF of `depth` nested nodes (its
// recursion overflows the stack from about 20,000), a PLY whose faces are missing (an internal
// check aborts), a PLY that promises ten million faces and has none (its reader loops), a 3MF
// package whose relationship names a model part it lacks (an assertion aborts), and an MD5
// mesh whose weight names a joint far past its one joint (a read out of bounds crashes).
std::string NestedNodesGltf(int depth);
std::string PlyWithoutItsFaces();
std::string PlyPromisingEndlessFaces();
std::string ThreeMfWithoutItsModel();
std::string Md5MeshWithAStrayJoint();
