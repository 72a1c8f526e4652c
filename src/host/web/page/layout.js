// Where the picture sits on the page: its box in the stage, and fullscreen.
const stage = document.getElementById('stage');
const canvas = document.getElementById('screen');

// The picture at 4:3 and sharp: a whole number of device pixels for each of
// its pixels when that fits, else the largest 4:3 box, nearest neighbour.
export function layOut() {
  const ratio = window.devicePixelRatio || 1;
  const width = stage.clientWidth * ratio;
  const height = stage.clientHeight * ratio;
  const scale = Math.floor(Math.min(width / 640, height / 480));
  let boxWidth;
  let boxHeight;
  if (scale >= 1) {
    boxWidth = 640 * scale;
    boxHeight = 480 * scale;
  } else if (width * 3 >= height * 4) {
    boxHeight = Math.floor(height);
    boxWidth = Math.floor((boxHeight * 4) / 3);
  } else {
    boxWidth = Math.floor(width);
    boxHeight = Math.floor((boxWidth * 3) / 4);
  }
  canvas.style.width = boxWidth / ratio + 'px';
  canvas.style.height = boxHeight / ratio + 'px';
}

export function toggleFullscreen() {
  if (document.fullscreenElement) {
    document.exitFullscreen().catch(() => {});
  } else if (stage.requestFullscreen) {
    stage.requestFullscreen().catch(() => {});
  }
}

export function startLayout() {
  window.addEventListener('resize', layOut);
  document.addEventListener('fullscreenchange', layOut);
  layOut();
}
