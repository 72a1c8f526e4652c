// The command line from the page's address: ?u&s&b=20 or ?args=/u /s.
export function argumentsFromAddress(search) {
  const args = [];
  for (const [name, value] of new URLSearchParams(search)) {
    if (name === 'args') {
      args.push(...value.split(/\s+/).filter((a) => a.length > 0));
    } else if (name.length > 0) {
      args.push('/' + name + value);
    }
  }
  return args;
}
