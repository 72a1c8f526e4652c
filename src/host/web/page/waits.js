// The program's only yields: a sleep until a time and a wait for input.

// A timer set from inside a timer's callback is held to at least 4 ms once
// such calls nest; setting it from a message task keeps 1 ms pauses 1 ms.
const channel = new MessageChannel();
let nextTask = null;
channel.port1.onmessage = () => {
  const task = nextTask;
  nextTask = null;
  if (task) task();
};
function inFreshTask(task) {
  nextTask = task;
  channel.port2.postMessage(null);
}

export function sleepUntil(deadlineMs, wakeUp) {
  const check = () => {
    const left = deadlineMs - performance.now();
    if (left <= 0) wakeUp();
    else inFreshTask(() => setTimeout(check, Math.ceil(left)));
  };
  inFreshTask(check);
}

let endWait = null;
export function waitForEvent(maxMs, wakeUp) {
  let timer = null;
  let done = false;
  endWait = () => {
    if (done) return;
    done = true;
    endWait = null;
    if (timer !== null) clearTimeout(timer);
    wakeUp();
  };
  const finish = endWait;
  inFreshTask(() => {
    // A negative limit: no timer, only input ends the wait.
    if (!done && maxMs >= 0) timer = setTimeout(finish, Math.ceil(maxMs));
  });
}

export function inputArrived() {
  if (endWait) endWait();
}
