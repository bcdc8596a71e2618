import * as THREE from 'three';
import { GLTFLoader } from 'three/addons/loaders/GLTFLoader.js';

const query = new URLSearchParams(location.search);

async function show() {
  const camera = await (await fetch(query.get('camera'))).json();
  const gltf = await new GLTFLoader().loadAsync(query.get('glb'));
  const width = Number(query.get('w')), height = Number(query.get('h'));

  const renderer = new THREE.WebGLRenderer({ antialias: false, preserveDrawingBuffer: true });
  renderer.setPixelRatio(1);
  renderer.setSize(width, height);
  document.body.appendChild(renderer.domElement);

  const scene = new THREE.Scene();
  // Quillo's view clears to (0.7, 0.7, 0.9) as the screen shows it.
  scene.background = new THREE.Color().setRGB(0.7, 0.7, 0.9, THREE.SRGBColorSpace);
  scene.add(new THREE.AmbientLight(0xffffff, 1.0));
  const light = new THREE.DirectionalLight(0xffffff, 2.0);
  light.position.set(0.25, 0.5, 1.0);
  scene.add(light);
  scene.add(gltf.scene);

  const mixer = new THREE.AnimationMixer(gltf.scene);
  const action = mixer.clipAction(gltf.animations[0]);
  action.setLoop(THREE.LoopOnce, 1);
  action.clampWhenFinished = true;
  action.play();
  mixer.setTime(Number(query.get('t')));

  const eye = new THREE.PerspectiveCamera();
  eye.matrixAutoUpdate = false;
  eye.matrixWorld.fromArray(camera.view).invert();
  eye.projectionMatrix.fromArray(camera.projection);
  eye.projectionMatrixInverse.copy(eye.projectionMatrix).invert();
  // The light comes from behind the camera, as the view's does.
  light.position.set(0.25, 0.5, 1.0).applyMatrix4(eye.matrixWorld);

  renderer.render(scene, eye);
  document.title = 'drawn';
}

show().catch((error) => { document.title = 'failed: ' + error; });
