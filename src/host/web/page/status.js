// The status line under the canvas: what the program is doing, then the
// page's notes (a repaired storage entry, a cut text), which stay until
// the page is left.
const statusText = document.getElementById('status');
let phaseText = 'Loading...';
const notes = [];

function show() {
  statusText.textContent = [phaseText, ...notes].filter((t) => t.length > 0).join(' ');
}

export function setStatus(text) {
  phaseText = text;
  show();
}

export function addNote(text) {
  notes.push(text);
  show();
}
