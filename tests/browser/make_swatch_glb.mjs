#!/usr/bin/env node
// Writes a glb of two swatches 10 units in front of the editor's start camera, for checking the
// viewer on its own: on the left a lightmapped one (MOZ_lightmap, as the exporter writes it), on
// the right a KHR_materials_unlit one whose colour is read through TEXCOORD_1. Each covers a
// quarter of the view's width and half its height: pixels 200-399 and 400-599 by 150-449.
// Every texture is 2 x 1: a swatch reads the right texel by TEXCOORD_0 and the left one by
// TEXCOORD_1, the other texel is black, so a texture read through the wrong set shows black.
// Usage: node make_swatch_glb.mjs OUT.glb
import { writeFileSync } from 'node:fs';
import { deflateSync } from 'node:zlib';

const kBase = [200, 100, 50];
const kLight = [200, 128, 64];
const kBaked = [90, 160, 230];

const crcTable = Array.from({ length: 256 }, (_, n) => {
    let c = n;
    for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
});
function crc32(bytes) {
    let c = 0xffffffff;
    for (const byte of bytes) c = crcTable[(c ^ byte) & 0xff] ^ (c >>> 8);
    return (c ^ 0xffffffff) >>> 0;
}

function pngChunk(type, data) {
    const typed = Buffer.concat([Buffer.from(type, 'ascii'), data]);
    const length = Buffer.alloc(4);
    length.writeUInt32BE(data.length);
    const crc = Buffer.alloc(4);
    crc.writeUInt32BE(crc32(typed));
    return Buffer.concat([length, typed, crc]);
}

// A 2 x 1 RGB PNG: the left texel, then the right one.
function texturePng(left, right) {
    const header = Buffer.alloc(13);
    header.writeUInt32BE(2, 0);
    header.writeUInt32BE(1, 4);
    header.set([8, 2, 0, 0, 0], 8);
    const row = Buffer.from([0, ...left, ...right]);
    return Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
        pngChunk('IHDR', header), pngChunk('IDAT', deflateSync(row)), pngChunk('IEND', Buffer.alloc(0))]);
}

const black = [0, 0, 0];
const images = [texturePng(black, kBase), texturePng(kLight, black), texturePng(kBaked, black)];

// Half the view's height at 10 units with the editor's 80-degree field of view; x is scaled alike.
const half = 0.5 * 10 * Math.tan((40 * Math.PI) / 180);
function quad(left, right) {
    return new Float32Array([left, -half, -10, right, -half, -10, right, half, -10, left, half, -10]);
}
const rightTexel = new Float32Array([0.75, 0.5, 0.75, 0.5, 0.75, 0.5, 0.75, 0.5]);
const leftTexel = new Float32Array([0.25, 0.5, 0.25, 0.5, 0.25, 0.5, 0.25, 0.5]);
const indices = new Uint16Array([0, 1, 2, 0, 2, 3, 0, 0]);  // two padding indices keep 4-byte alignment

const pieces = [quad(-half, 0), quad(0, half), rightTexel, leftTexel, indices, ...images];
const bufferViews = [];
let offset = 0;
for (const piece of pieces) {
    bufferViews.push({ buffer: 0, byteOffset: offset, byteLength: piece.byteLength });
    offset += Math.ceil(piece.byteLength / 4) * 4;
}
const bin = Buffer.alloc(offset);
pieces.forEach((piece, i) =>
    Buffer.from(piece.buffer ?? piece, piece.byteOffset ?? 0, piece.byteLength).copy(bin, bufferViews[i].byteOffset));

const vec3 = (view, min, max) => ({ bufferView: view, componentType: 5126, count: 4, type: 'VEC3', min, max });
const json = {
    asset: { version: '2.0', generator: 'lumaren make_swatch_glb' },
    extensionsUsed: ['MOZ_lightmap', 'KHR_materials_unlit'],
    scene: 0,
    scenes: [{ nodes: [0, 1] }],
    nodes: [{ mesh: 0 }, { mesh: 1 }],
    meshes: [0, 1].map((i) => ({
        primitives: [{ attributes: { POSITION: i, TEXCOORD_0: 2, TEXCOORD_1: 3 }, indices: 4, material: i }],
    })),
    accessors: [
        vec3(0, [-half, -half, -10], [0, half, -10]),
        vec3(1, [0, -half, -10], [half, half, -10]),
        { bufferView: 2, componentType: 5126, count: 4, type: 'VEC2' },
        { bufferView: 3, componentType: 5126, count: 4, type: 'VEC2' },
        { bufferView: 4, componentType: 5123, count: 6, type: 'SCALAR' },
    ],
    bufferViews,
    buffers: [{ byteLength: bin.length }],
    images: images.map((_, i) => ({ bufferView: 5 + i, mimeType: 'image/png' })),
    samplers: [{ magFilter: 9728, minFilter: 9728, wrapS: 33071, wrapT: 33071 }],
    textures: images.map((_, i) => ({ source: i, sampler: 0 })),
    materials: [
        {
            pbrMetallicRoughness: { baseColorTexture: { index: 0 }, metallicFactor: 0 },
            occlusionTexture: { index: 1, texCoord: 1 },
            extensions: { MOZ_lightmap: { index: 1, texCoord: 1, intensity: 2.0 } },
        },
        {
            pbrMetallicRoughness: { baseColorTexture: { index: 2, texCoord: 1 } },
            extensions: { KHR_materials_unlit: {} },
        },
    ],
};

function chunk(type, data, pad) {
    const padded = Buffer.alloc(Math.ceil(data.length / 4) * 4, pad);
    data.copy(padded);
    const head = Buffer.alloc(8);
    head.writeUInt32LE(padded.length, 0);
    head.writeUInt32LE(type, 4);
    return Buffer.concat([head, padded]);
}
const body = Buffer.concat([chunk(0x4e4f534a, Buffer.from(JSON.stringify(json)), 0x20), chunk(0x004e4942, bin, 0)]);
const header = Buffer.alloc(12);
header.writeUInt32LE(0x46546c67, 0);
header.writeUInt32LE(2, 4);
header.writeUInt32LE(12 + body.length, 8);
writeFileSync(process.argv[2], Buffer.concat([header, body]));
