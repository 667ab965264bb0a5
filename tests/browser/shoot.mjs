#!/usr/bin/env node
// Serves view.html and one glb file on 127.0.0.1, has headless chromium screenshot the page at
// 800 x 600 and prints what the page drew as JSON.
// Usage: node shoot.mjs MODEL.glb OUT.png
// Exits 77 when chromium cannot start, 1 on any other failure.
import { spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, existsSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { dirname, extname, join, normalize, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const kSkip = 77;
const kChromium = process.env.CHROMIUM ?? '/usr/bin/chromium';
// Long enough for swiftshader on a loaded machine; only ends a chromium that hangs.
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
let pageError = null;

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
            if (urlPath === '/rendered') drawn = JSON.parse(body);
            else pageError = body;
            response.end();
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
    // Without a virtual time budget the screenshot is taken at the load event, before the model
    // has arrived; with one, chromium runs the page's tasks until it is idle (loads stop the clock).
    '--window-size=800,600', '--virtual-time-budget=30000', `--screenshot=${out}`, url,
];
// Chromium refuses to run as root inside its sandbox.
if (process.getuid() === 0) args.unshift('--no-sandbox');
rmSync(out, { force: true });
const chromium = spawn(kChromium, args, { stdio: ['ignore', 'ignore', 'pipe'] });
let chromiumLog = '';
chromium.stderr.on('data', (chunk) => { chromiumLog += chunk; });
const giveUp = setTimeout(() => chromium.kill('SIGKILL'), kGiveUpMs);
const [code, signal] = await new Promise((done) => {
    chromium.on('error', () => done([-1, null]));
    chromium.on('exit', (exitCode, exitSignal) => done([exitCode, exitSignal]));
});
clearTimeout(giveUp);
server.close();
rmSync(profile, { recursive: true, force: true });

if (!pageAsked) {
    console.error(`SKIP: chromium did not start or never loaded the page (exit ${code ?? signal}):`);
    console.error(chromiumLog.trim());
    process.exit(kSkip);
}
if (pageError || !drawn || !existsSync(out)) {
    console.error(`FAIL: ${pageError ? `the page failed: ${pageError}`
        : !drawn ? 'the page did not finish drawing before the screenshot' : 'no screenshot'}`);
    console.error(chromiumLog.trim());
    process.exit(1);
}
console.log(JSON.stringify(drawn));
