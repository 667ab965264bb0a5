// Unwraps a mesh dumped by bench_real_unwrap --dump-meshes with xatlas (the xatlasjs
// WebAssembly build) into one 1024 page with padding 2, all other options xatlas's defaults,
// and writes the atlas for bench_real_unwrap --xatlas to measure.
// Usage: node unwrap.mjs MESH_FILE ATLAS_FILE
import { readFileSync, writeFileSync } from "node:fs";
import { performance } from "node:perf_hooks";
import createXAtlasModule from "xatlasjs/dist/node/xatlas.js";

const [meshPath, atlasPath] = process.argv.slice(2);
if (!meshPath || !atlasPath) {
    console.error("usage: node unwrap.mjs MESH_FILE ATLAS_FILE");
    process.exit(2);
}

// "LMSH", vertex count, triangle count, x y z float32 per vertex, three uint32 per triangle.
function readMesh(path) {
    const bytes = readFileSync(path);
    if (bytes.toString("latin1", 0, 4) !== "LMSH") throw new Error(`${path}: not a mesh dump`);
    const vertexCount = bytes.readUInt32LE(4);
    const triangleCount = bytes.readUInt32LE(8);
    const data = bytes.buffer.slice(bytes.byteOffset + 12, bytes.byteOffset + bytes.length);
    return {
        vertexCount,
        triangleCount,
        positions: new Float32Array(data, 0, vertexCount * 3),
        indices: new Uint32Array(data, vertexCount * 12, triangleCount * 3),
    };
}

// The module takes 16-bit indices, so a larger mesh goes in as several meshes of one atlas:
// consecutive triangles while their vertices number at most 65,536. Each cut adds a seam.
function splitForSixteenBits(mesh) {
    const chunks = [];
    let local = new Map(), globals = [], indices = [];
    const finish = () => {
        chunks.push({ globals: Uint32Array.from(globals), indices: Uint16Array.from(indices) });
        local = new Map(), globals = [], indices = [];
    };
    for (let t = 0; t < mesh.triangleCount; ++t) {
        const corners = mesh.indices.subarray(t * 3, t * 3 + 3);
        const fresh = new Set([...corners].filter((v) => !local.has(v))).size;
        if (globals.length + fresh > 65536) finish();
        for (const v of corners) {
            if (!local.has(v)) {
                local.set(v, globals.length);
                globals.push(v);
            }
            indices.push(local.get(v));
        }
    }
    if (indices.length > 0) finish();
    return chunks;
}

const mesh = readMesh(meshPath);
const chunks = splitForSixteenBits(mesh);

// The module is driven directly: the package's Api class copies the output indices into a
// Uint16Array, which wraps once seams split the vertices past 65,536.
const xatlas = await createXAtlasModule({});
const start = performance.now();
xatlas.createAtlas();
for (const chunk of chunks) {
    const positions = new Float32Array(chunk.globals.length * 3);
    chunk.globals.forEach((v, i) => positions.set(mesh.positions.subarray(v * 3, v * 3 + 3), i * 3));
    const input = xatlas.createMesh(chunk.globals.length, chunk.indices.length, false, false);
    xatlas.HEAPU16.set(chunk.indices, input.indexOffset / 2);
    xatlas.HEAPF32.set(positions, input.positionOffset / 4);
    const added = xatlas.addMesh();
    if (added !== 0) {
        console.error(`${meshPath}: xatlas refused the mesh (addMesh returned ${added})`);
        process.exit(1);
    }
    chunk.meshId = input.meshId;
}
xatlas.generateAtlas(xatlas.defaultChartOptions(),
                     { ...xatlas.defaultPackOptions(), resolution: 1024, padding: 2 });
const seconds = (performance.now() - start) / 1000;

// The chunks' outputs joined again, in triangle order, with sources named in the whole mesh.
const atlas = xatlas.getAtlas();
const sources = [], texels = [], indices = [];
for (const chunk of chunks) {
    const out = xatlas.getMeshData(chunk.meshId);
    const first = sources.length;
    const xref = xatlas.HEAPU32.subarray(out.originalIndexOffset / 4,
                                         out.originalIndexOffset / 4 + out.newVertexCount);
    // xatlas hands out UVs divided by the atlas size; the file carries texels.
    const uv = xatlas.HEAPF32.subarray(out.uvOffset / 4, out.uvOffset / 4 + out.newVertexCount * 2);
    for (let v = 0; v < out.newVertexCount; ++v) {
        sources.push(chunk.globals[xref[v]]);
        texels.push(uv[v * 2] * atlas.width, uv[v * 2 + 1] * atlas.height);
    }
    for (const index of xatlas.HEAPU32.subarray(out.indexOffset / 4,
                                                out.indexOffset / 4 + out.newIndexCount)) {
        indices.push(first + index);
    }
    xatlas.destroyMeshData(out);
    out.subMeshes.delete();
}
xatlas.destroyAtlas();
const vertexCount = sources.length;

// "LXAT", vertex count, triangle count, atlas count, width, height (uint32), seconds
// (float64), source vertex per vertex (uint32), u v texels per vertex (float32), indices.
const header = Buffer.alloc(32);
header.write("LXAT", 0, "latin1");
[vertexCount, indices.length / 3, atlas.atlasCount, atlas.width, atlas.height]
    .forEach((value, i) => header.writeUInt32LE(value, 4 + i * 4));
header.writeDoubleLE(seconds, 24);
const arrays = [Uint32Array.from(sources), Float32Array.from(texels), Uint32Array.from(indices)];
writeFileSync(atlasPath, Buffer.concat([header, ...arrays.map((a) => Buffer.from(a.buffer))]));
console.log(`${meshPath}: ${indices.length / 3} triangles as ${chunks.length} mesh(es), ` +
            `${vertexCount} vertices, ${atlas.atlasCount} atlas(es) of ` +
            `${atlas.width}x${atlas.height}, ${seconds.toFixed(3)} s`);
