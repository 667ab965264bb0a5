// Shows view.html?model=FILE.glb from the editor's start camera, 800 x 600, unlit, and hands the
// serving driver the picture it drew (POST /picture, a PNG data URL) and what it drew
// (POST /rendered), or why it could not (POST /failed).
import * as THREE from 'three';
import { GLTFLoader } from 'three/addons/loaders/GLTFLoader.js';
import { LightmapExtension } from './lightmap_extension.js';

const kWidth = 800;
const kHeight = 600;

function report(path, body) {
    return fetch(path, { method: 'POST', body: JSON.stringify(body) });
}
window.addEventListener('error', (event) => report('/failed', { error: String(event.message) }));
window.addEventListener('unhandledrejection', (event) => report('/failed', { error: String(event.reason) }));

// The editor blends plain 8-bit values: textures are not decoded from sRGB, nor is the picture
// encoded to it, so every value passes through as stored.
THREE.ColorManagement.enabled = false;
const renderer = new THREE.WebGLRenderer({ antialias: false, preserveDrawingBuffer: true });
renderer.outputColorSpace = THREE.LinearSRGBColorSpace;
renderer.setPixelRatio(1);
renderer.setSize(kWidth, kHeight);
document.body.appendChild(renderer.domElement);

// The editor's start: at the origin looking along the level's +z, which is glTF's -z; an
// 80-degree field of view, near 1, far 2000. The editor scales x and y alike whatever the window,
// so aspect 1 stretches the square view over the 4:3 picture just as it does.
const camera = new THREE.PerspectiveCamera(80, 1, 1, 2000);

function passThrough(texture) {
    if (texture) texture.colorSpace = THREE.NoColorSpace;
}

const loader = new GLTFLoader();
loader.register((parser) => new LightmapExtension(parser));
const model = new URLSearchParams(location.search).get('model');
const gltf = await loader.loadAsync(model);

const drawn = { meshes: 0, lightmapped: 0, unlit: 0 };
gltf.scene.traverse((object) => {
    if (!object.isMesh) return;
    ++drawn.meshes;
    const material = object.material;
    passThrough(material.map);
    passThrough(material.lightMap);
    if (material.lightMap) ++drawn.lightmapped;
    else if (material.isMeshBasicMaterial) ++drawn.unlit;
});
const scene = new THREE.Scene();
scene.background = new THREE.Color(0, 0, 0);
scene.add(gltf.scene);
renderer.render(scene, camera);
// The canvas itself is the picture: a screenshot of the page is taken when chromium decides the
// page is idle, which on a loaded machine can come before the model is drawn.
await fetch('/picture', { method: 'POST', body: renderer.domElement.toDataURL('image/png') });
await report('/rendered', drawn);
