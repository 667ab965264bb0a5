import { MeshBasicMaterial } from 'three';

// Draws a material that carries MOZ_lightmap {index, texCoord, intensity} as the editor draws a
// lit surface: unlit, base colour times the lightmap times the intensity, saturated.
export class LightmapExtension {
    constructor(parser) {
        this.parser = parser;
        this.name = 'MOZ_lightmap';
    }

    lightmapOf(materialIndex) {
        const extensions = this.parser.json.materials[materialIndex].extensions;
        return extensions ? extensions[this.name] : undefined;
    }

    getMaterialType(materialIndex) {
        return this.lightmapOf(materialIndex) ? MeshBasicMaterial : null;
    }

    extendMaterialParams(materialIndex, params) {
        const lightmap = this.lightmapOf(materialIndex);
        if (!lightmap) return Promise.resolve();
        // The loader fills these in for its standard material; the basic one has neither.
        delete params.metalness;
        delete params.roughness;
        // MeshBasicMaterial divides its lightmap by pi (as an irradiance); undo that so the
        // intensity multiplies the stored values themselves.
        params.lightMapIntensity = (lightmap.intensity ?? 1) * Math.PI;
        return this.parser.assignTexture(params, 'lightMap',
            { index: lightmap.index, texCoord: lightmap.texCoord ?? 0 });
    }
}
