// The Khronos glTF-Validator's report on a GLB file, as JSON on standard
// output: its counts, and every message that is an error or a warning.
//   node validate_gltf.mjs FILE.glb

import { readFileSync } from 'node:fs';
import validator from 'gltf-validator';

const [file] = process.argv.slice(2);
const report = await validator.validateBytes(new Uint8Array(readFileSync(file)), {
  maxIssues: 0,
  writeTimestamp: false,
});
const SEVERITY = ['error', 'warning', 'info', 'hint'];
console.log(JSON.stringify({
  validatorVersion: report.validatorVersion,
  numErrors: report.issues.numErrors,
  numWarnings: report.issues.numWarnings,
  numInfos: report.issues.numInfos,
  numHints: report.issues.numHints,
  messages: report.issues.messages.map((m) => ({
    severity: SEVERITY[m.severity] ?? m.severity,
    code: m.code,
    message: m.message,
    pointer: m.pointer,
  })),
  info: report.info,
}, null, 1));
