// Validates one glTF or GLB file with the Khronos validator, its .bin and pictures read from
// beside it. Prints the report's counts; exits non-zero on any error or warning.
import fs from 'node:fs/promises';
import path from 'node:path';
import validator from 'gltf-validator';

const file = process.argv[2];
if (!file) {
    console.error('usage: node validate.mjs FILE.glb|FILE.gltf');
    process.exit(2);
}
const report = await validator.validateBytes(new Uint8Array(await fs.readFile(file)), {
    uri: path.basename(file),
    externalResourceFunction: (uri) =>
        fs.readFile(path.join(path.dirname(file), decodeURIComponent(uri))),
});
const issues = report.issues;
for (const message of issues.messages) {
    if (message.severity <= 1) {
        console.log(`${message.severity === 0 ? 'error' : 'warning'} ${message.code} ` +
                    `${message.pointer ?? ''}: ${message.message}`);
    }
}
console.log(`${file}: ${issues.numErrors} errors, ${issues.numWarnings} warnings, ` +
            `${issues.numInfos} infos, ${issues.numHints} hints`);
process.exit(issues.numErrors > 0 || issues.numWarnings > 0 ? 1 : 0);
