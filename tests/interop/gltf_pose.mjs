// three.js's reading of a GLB file, as JSON on standard output: the scene's
// nodes, its animations with their tracks, and each node's world position
// and local rotation once an AnimationMixer has played the first animation
// to each time given.
//   node gltf_pose.mjs FILE.glb TIME...

import { readFileSync } from 'node:fs';
import * as THREE from 'three';
import { GLTFLoader } from 'three/addons/loaders/GLTFLoader.js';

const [file, ...times] = process.argv.slice(2);
const bytes = readFileSync(file);
const arrayBuffer = bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength);
const gltf = await new Promise((resolve, reject) => new GLTFLoader().parse(arrayBuffer, '', resolve, reject));

const scene = gltf.scene;
const nodes = [];
scene.traverse((object) => {
  if (object !== scene) nodes.push(object);
});
const named = (object) => object.name;
// The nodes as the file places them, before any animation has moved them.
const nodeList = nodes.map((node) => ({
  name: node.name,
  parent: node.parent === scene ? null : node.parent.name,
  translation: node.position.toArray(),
  rotation: node.quaternion.toArray(),
}));

// Held at the end when played to it, where a looping action would start over.
const mixer = new THREE.AnimationMixer(scene);
const clip = gltf.animations[0];
const action = mixer.clipAction(clip);
action.setLoop(THREE.LoopOnce, 1);
action.clampWhenFinished = true;
action.play();

const poses = times.map(Number).map((t) => {
  mixer.setTime(t);
  scene.updateMatrixWorld(true);
  const parts = {};
  for (const node of nodes) {
    const world = new THREE.Vector3();
    node.getWorldPosition(world);
    const q = node.quaternion;
    parts[node.name] = { position: world.toArray(), rotation: [q.x, q.y, q.z, q.w] };
  }
  return { time: t, parts };
});

// A node with one mesh of one primitive is that mesh in three.js.
const meshes = [];
scene.traverse((object) => {
  if (!object.isMesh) return;
  const material = object.material;
  meshes.push({
    node: object.name,
    material: material.name,
    vertices: object.geometry.attributes.position.count,
    hasNormals: Boolean(object.geometry.attributes.normal),
    colour: material.color.toArray(),
    metalness: material.metalness,
    roughness: material.roughness,
  });
});

console.log(JSON.stringify({
  generator: gltf.asset.generator,
  version: gltf.asset.version,
  roots: scene.children.map(named),
  nodes: nodeList,
  meshes,
  animations: gltf.animations.map((a) => ({
    name: a.name,
    duration: a.duration,
    tracks: a.tracks.map((track) => ({
      name: track.name,
      interpolation: track.getInterpolation() === THREE.InterpolateLinear ? 'LINEAR' : String(track.getInterpolation()),
      times: Array.from(track.times),
      values: Array.from(track.values),
    })),
  })),
  poses,
}));
