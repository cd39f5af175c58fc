// Runs the official push-protocol client against a freshly started moxary-standin:
// connection, batch authorisation with one refused channel, subscription, a triggered event,
// ping and pong under a short activity time-out, a dropped connection that comes back and is
// subscribed again, and a wrong key refused with 4001.
// Usage: node pusher.test.mjs <path to moxary-standin>
import { spawn } from 'node:child_process';
import { randomBytes } from 'node:crypto';
import { createRequire } from 'node:module';
import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { homedir } from 'node:os';

const cache = join(process.env.XDG_CACHE_HOME || join(homedir(), '.cache'), 'moxary/npm/standin-pusher');
if (!existsSync(join(cache, 'node_modules/pusher-js'))) {
  console.error(`pusher-js is not installed in ${cache}: run tools/standin/tests/pusher/install.sh first`);
  process.exit(1);
}
const Pusher = createRequire(join(cache, 'package.json'))('pusher-js');

const ada = '5f1a00000000000000000a01';
const ben = '5f1a00000000000000000a02';
const binary = process.argv[2];
if (!binary || !existsSync(binary)) {
  console.error('usage: node pusher.test.mjs <moxary-standin>');
  process.exit(1);
}

const failures = [];
function check(condition, what) {
  console.log(`${condition ? 'ok' : 'FAILED'} - ${what}`);
  if (!condition) failures.push(what);
}

// A hang is a failure, never a pass.
const guard = setTimeout(() => finish('the test did not finish'), 60000);

// The program offers its control API only with a key, and then only to requests that carry it.
const controlKey = randomBytes(16).toString('hex');
const control = { 'Content-Type': 'application/json', 'Moxary-Control-Key': controlKey };
const server = spawn(binary, ['--activity-timeout', '1', '--control-key', controlKey], { stdio: ['ignore', 'pipe', 'inherit'] });
const port = await new Promise((resolve, reject) => {
  server.stdout.once('data', (chunk) => resolve(Number(String(chunk).split('\n')[0])));
  server.once('exit', (code) => reject(new Error(`moxary-standin exited with ${code}`)));
});
const origin = `http://127.0.0.1:${port}`;

function finish(problem) {
  if (problem) {
    console.error(problem);
    failures.push(problem);
  }
  clearTimeout(guard);
  server.kill('SIGTERM');
  if (failures.length) {
    console.error(`${failures.length} check(s) failed`);
    process.exit(1);
  }
  process.exit(0);
}

function once(emitter, event, predicate = () => true) {
  return new Promise((resolve) => {
    const handler = (data) => {
      if (predicate(data)) {
        emitter.unbind(event, handler);
        resolve(data);
      }
    };
    emitter.bind(event, handler);
  });
}

try {
  const config = await (await fetch(`${origin}/api/api/config`)).json();
  const login = await fetch(`${config.url.api}/v2/users/login`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify({ handle: 'ada', password: 'demo-password' }),
  });
  const token = (await login.json()).token;
  check(login.status === 200 && typeof token === 'string', 'signed in');

  const key = '' + (process.env.MOXARY_STANDIN_PUSH_KEY || 'a7c05e3b9d8f61e24b0c');
  const options = {
    cluster: 'standin',
    wsHost: '127.0.0.1',
    wsPort: port,
    forceTLS: false,
    enabledTransports: ['ws'],
    disableStats: true,
  };

  // One batch request authorises every channel; the client's own per-channel callback is then
  // answered from what the batch returned, as the application does.
  // Signatures belong to one socket id: a question for another one renews them first, in one
  // batch, as the application does after a reconnection.
  const secrets = new Map();
  let secretsSocket = null;
  async function renew(socket, names) {
    const body = { socket_id: socket };
    names.forEach((name, index) => { body[`channel_name[${index}]`] = name; });
    const reply = await fetch(config.url.pusherBatchAuth, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json', 'Moxary-Token': token },
      body: JSON.stringify(body),
    });
    secrets.clear();
    secretsSocket = socket;
    for (const [name, entry] of Object.entries(await reply.json())) if (entry.data) secrets.set(name, entry.data.auth);
  }
  const pusher = new Pusher(key, {
    ...options,
    channelAuthorization: {
      customHandler: (params, callback) => {
        // Answered on a later turn, as a lookup behind a request would be.
        const ready = params.socketId === secretsSocket ? Promise.resolve() : renew(params.socketId, [params.channelName]);
        ready.then(() => {
          const auth = secrets.get(params.channelName);
          if (auth) callback(null, { auth });
          else callback(new Error(`no authorisation for ${params.channelName}`), null);
        });
      },
    },
  });
  const connected = once(pusher.connection, 'connected');
  await connected;
  const socketId = pusher.connection.socket_id;
  check(/^\d+\.\d+$/.test(socketId), 'connection established with a socket id');

  const own = `private-user@${ada}`;
  const foreign = `private-user@${ben}`;
  const batch = await fetch(config.url.pusherBatchAuth, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json', 'Moxary-Token': token },
    body: JSON.stringify({ socket_id: socketId, 'channel_name[0]': own, 'channel_name[1]': foreign }),
  });
  const entries = await batch.json();
  check(batch.status === 200 && typeof entries[own]?.data?.auth === 'string', 'own channel authorised');
  check(entries[foreign] !== undefined && entries[foreign].data === undefined, 'foreign channel refused without data');
  for (const [name, entry] of Object.entries(entries)) if (entry.data) secrets.set(name, entry.data.auth);
  secretsSocket = socketId;

  const channel = pusher.subscribe(own);
  await once(channel, 'pusher:subscription_succeeded');
  check(true, 'subscribed to the authorised channel');
  const refused = pusher.subscribe(foreign);
  await once(refused, 'pusher:subscription_error');
  check(true, 'the refused channel fails to subscribe');

  // A forged signature is refused by the server itself.
  const forged = new Pusher(key, {
    ...options,
    channelAuthorization: { customHandler: (params, callback) => setImmediate(() => callback(null, { auth: `${key}:00` })) },
  });
  await once(forged.connection, 'connected');
  const forgedChannel = forged.subscribe(own);
  const forgedError = await once(forgedChannel, 'pusher:subscription_error');
  check(forgedError?.status === 401, 'a bad signature is refused by the server');
  forged.disconnect();

  const event = once(channel, 'UpdateUser');
  await fetch(`${origin}/control/trigger`, {
    method: 'POST',
    headers: control,
    body: JSON.stringify({ channel: own, event: 'UpdateUser', data: { params: { uid: ada }, body: { fullName: 'Ada L.' } } }),
  });
  const data = await event;
  check(data?.params?.uid === ada && data?.body?.fullName === 'Ada L.', 'triggered event received with its data parsed');

  // The server announced a one-second activity time-out, so the idle client pings.
  const pong = await once(pusher.connection, 'message', (message) => message.event === 'pusher:pong');
  check(pong.event === 'pusher:pong', 'ping answered with pong');
  const traffic = await (await fetch(`${origin}/control/push-traffic`, { headers: control })).json();
  check(traffic.some((line) => line.includes('pusher:ping')), 'the client pinged');
  const unkeyed = await fetch(`${origin}/control/push-traffic`);
  check(unkeyed.status === 403, 'the control API refuses a request without its key');

  // Dropped with a code of the class that reconnects at once, the client comes back on a new
  // socket, is authorised for it and hears its channel again, once.
  const reconnected = once(pusher.connection, 'connected');
  const resubscribed = once(channel, 'pusher:subscription_succeeded');
  const dropped = await fetch(`${origin}/control/push/drop`, { method: 'POST', headers: control, body: JSON.stringify({ code: 4200 }) });
  check(dropped.status === 200, 'the hub dropped the connection');
  await reconnected;
  check(pusher.connection.socket_id !== socketId, 'reconnected on a new socket id');
  await resubscribed;
  check(true, 'the channel was subscribed again');
  let heard = 0;
  channel.bind('AfterDrop', () => { heard += 1; });
  await fetch(`${origin}/control/push/trigger`, {
    method: 'POST',
    headers: control,
    body: JSON.stringify([{ channel: own, event: 'AfterDrop', data: { body: {} } }]),
  });
  const state = await (await fetch(`${origin}/control/push/state`, { headers: control })).json();
  check(state.subscribers[own] === 1 && state.open === 1, 'one connection, one subscriber');
  await new Promise((resolve) => setTimeout(resolve, 300));
  check(heard === 1, 'an event after the drop arrives once');
  pusher.disconnect();

  const wrong = new Pusher('ffffffffffffffffffff', options);
  const error = await once(wrong.connection, 'error', (e) => e?.data?.code === 4001 || e?.error?.data?.code === 4001);
  check(!!error, 'a wrong key is refused with 4001');
  wrong.disconnect();
  finish();
} catch (exception) {
  finish(`unexpected error: ${exception?.stack || exception}`);
}
