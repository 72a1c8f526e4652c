// The speaker's volume: a slider beside the buttons, remembered in the
// browser. The gain is the program's, the same as the window's.
import { state, program } from './state.js';

const kStoredAs = 'palominka.volume';
const slider = document.getElementById('volume');

function storedVolume() {
  try {
    const text = localStorage.getItem(kStoredAs);
    if (text !== null && /^\d{1,3}$/.test(text) && Number(text) <= 100) return Number(text);
  } catch (error) {
    // No storage (a private window): the default, every visit.
  }
  return program()._palominka_page_default_volume();
}

function setVolume(volume, remember) {
  state.volume = volume;
  program()._palominka_page_set_volume(volume);
  if (!remember) return;
  try {
    localStorage.setItem(kStoredAs, String(volume));
  } catch (error) {}
}

// Called once the program has loaded.
export function startVolume() {
  if (state.volume !== null) return;
  setVolume(storedVolume(), false);
  slider.value = String(state.volume);
  slider.addEventListener('input', () => {
    setVolume(Number(slider.value), true);
  });
}
