// three.js's reading of a BVH file, as JSON on standard output: the
// skeleton's bones, the clip's tracks, and every bone's world position (the
// end sites' too) once an AnimationMixer has played the clip to each frame
// given.
//   node bvh_pose.mjs FILE.bvh FRAME...

import { readFileSync } from 'node:fs';
import * as THREE from 'three';
import { BVHLoader } from 'three/addons/loaders/BVHLoader.js';

const [file, ...frames] = process.argv.slice(2);
const { skeleton, clip } = new BVHLoader().parse(readFileSync(file, 'utf8'));

const root = skeleton.bones[0];
const holder = new THREE.Group();
holder.add(root);
const bones = skeleton.bones.map((bone) => ({
  name: bone.name,
  parent: bone.parent === holder ? null : bone.parent.name,
  offset: bone.position.toArray(),
}));

// Frame k is at k times the frame time; the last one is held, not looped.
const frameTime = clip.tracks[0].times.length > 1 ? clip.tracks[0].times[1] : 0;
const mixer = new THREE.AnimationMixer(holder);
const action = mixer.clipAction(clip);
action.setLoop(THREE.LoopOnce, 1);
action.clampWhenFinished = true;
action.play();

const poses = frames.map(Number).map((k) => {
  mixer.setTime(k * frameTime);
  holder.updateMatrixWorld(true);
  return {
    frame: k,
    bones: skeleton.bones.map((bone) => {
      const world = new THREE.Vector3();
      bone.getWorldPosition(world);
      return world.toArray();
    }),
  };
});

console.log(JSON.stringify({
  bones,
  duration: clip.duration,
  frameTime,
  tracks: clip.tracks.map((track) => ({ name: track.name, keys: track.times.length })),
  poses,
}));
