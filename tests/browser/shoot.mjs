#!/usr/bin/env node
// Serves view.html and one glb file on 127.0.0.1, has headless chromium draw the page at
// 800 x 600, writes the picture the page hands back and prints what the page drew as JSON.
// Usage: node shoot.mjs MODEL.glb OUT.png
// Exits 77 when chromium cannot start, 1 on any other failure.
import { spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, existsSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { dirname, extname, join, normalize, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const kSkip = 77;
const kChromium = process.env.CHROMIUM ?? '/usr/bin/chromium';
// Long enough for swiftshader on a loaded machine; only ends a chromium that hangs or a page that
// never finishes.
const kGiveUpMs = 120000;

const [modelArg, outArg] = process.argv.slice(2);
if (!modelArg || !outArg) {
    console.error('usage: node shoot.mjs MODEL.glb OUT.png');
    process.exit(1);
}
const model = resolve(modelArg);
const out = resolve(outArg);
const pageRoot = dirname(fileURLToPath(import.meta.url));
const types = { '.html': 'text/html', '.js': 'text/javascript', '.glb': 'model/gltf-binary' };

let pageAsked = false;
let drawn = null;
let picture = null;
let pageError = null;
let chromium = null;
const kPngDataUrl = 'data:image/png;base64,';

// Chromium runs in a process group of its own, so its helper processes end with it.
function endChromium(signal) {
    if (!chromium) return;
    try {
        process.kill(-chromium.pid, signal);
    } catch {
        // Already gone.
    }
}

function fileOf(urlPath) {
    if (urlPath === '/model.glb') return model;
    const path = normalize(join(pageRoot, decodeURIComponent(urlPath)));
    return path.startsWith(pageRoot + '/') ? path : null;
}

const server = createServer((request, response) => {
    pageAsked = true;
    const urlPath = new URL(request.url, 'http://127.0.0.1').pathname;
    if (request.method === 'POST') {
        let body = '';
        request.on('data', (chunk) => { body += chunk; });
        request.on('end', () => {
            if (urlPath === '/picture' && body.startsWith(kPngDataUrl)) {
                picture = Buffer.from(body.slice(kPngDataUrl.length), 'base64');
            } else if (urlPath === '/rendered') {
                drawn = JSON.parse(body);
            } else {
                pageError = body;
            }
            response.end();
            // The page has said all it will: the picture and what it drew, or why it failed.
            if (drawn || pageError) endChromium('SIGTERM');
        });
        return;
    }
    const path = fileOf(urlPath);
    if (!path || !existsSync(path)) {
        console.error(`page asked for a missing file: ${urlPath}`);
        response.writeHead(404).end();
        return;
    }
    response.writeHead(200, { 'Content-Type': types[extname(path)] ?? 'application/octet-stream' });
    response.end(readFileSync(path));
});
await new Promise((done) => server.listen(0, '127.0.0.1', done));
const url = `http://127.0.0.1:${server.address().port}/view.html?model=/model.glb`;

if (!existsSync(kChromium)) {
    console.error(`SKIP: no chromium at ${kChromium}`);
    process.exit(kSkip);
}
const profile = mkdtempSync(join(tmpdir(), 'lumaren-chromium-'));
const args = [
    '--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--disable-gpu-sandbox', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`,
    '--window-size=800,600', url,
];
// Chromium refuses to run as root inside its sandbox.
if (process.getuid() === 0) args.unshift('--no-sandbox');
rmSync(out, { force: true });
chromium = spawn(kChromium, args, { stdio: ['ignore', 'ignore', 'pipe'], detached: true });
let chromiumLog = '';
chromium.stderr.on('data', (chunk) => { chromiumLog += chunk; });
const giveUp = setTimeout(() => endChromium('SIGKILL'), kGiveUpMs);
const [code, signal] = await new Promise((done) => {
    chromium.on('error', () => done([-1, null]));
    chromium.on('exit', (exitCode, exitSignal) => done([exitCode, exitSignal]));
});
clearTimeout(giveUp);
server.close();
// Chromium's helper processes may still be closing files in the profile when it has exited.
rmSync(profile, { recursive: true, force: true, maxRetries: 50, retryDelay: 100 });

if (!pageAsked) {
    console.error(`SKIP: chromium did not start or never loaded the page (exit ${code ?? signal}):`);
    console.error(chromiumLog.trim());
    process.exit(kSkip);
}
if (pageError || !drawn || !picture) {
    console.error(`FAIL: ${pageError ? `the page failed: ${pageError}`
        : !drawn ? `the page did not finish drawing in ${kGiveUpMs / 1000} s` : 'no picture'}`);
    console.error(chromiumLog.trim());
    process.exit(1);
}
writeFileSync(out, picture);
console.log(JSON.stringify(drawn));
