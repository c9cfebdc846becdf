// The dashboard's page and script, served as they are: no outside script, font or picture.

#include "server/dashboard.h"

namespace bf::server {

// Returns a string literal, which lives as long as the program, so the caller must not free it.
// The page is only a frame: it holds no figures and can be served without the operator token,
// which the figures' route asks for. The script finds its elements by the ids login, token, status
// and charts, so these must match the text in Script. The script tag comes last in the body
// because the script looks up the form as soon as it runs, and the form must exist by then.
const char* Dashboard::Page() {
  // The raw string ends at the first closing parenthesis followed by html and a quote, so the
  // quotes and parentheses of the CSS need no escapes. The button has no type and therefore
  // submits the form, which makes the Enter key work as well; the script cancels the real submit
  // and loads the figures instead. The styles for section, .legend and table are for elements the
  // script creates later. A new inline script or a font from another host would be blocked by the
  // policy header that the /dashboard route sends.
  return R"html(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>Brickfire: how the game is played</title>
<style>
body { font: 14px/1.4 sans-serif; margin: 16px; background: #f4f1ea; color: #222; }
h1 { font-size: 20px; margin: 0 0 8px; }
h2 { font-size: 15px; margin: 0 0 4px; }
section { background: #fff; border: 1px solid #d8d2c4; border-radius: 6px; padding: 10px;
          margin: 0 12px 12px 0; display: inline-block; vertical-align: top; }
svg text { font: 10px sans-serif; fill: #444; }
.legend span { display: inline-block; margin-right: 10px; }
.legend i { display: inline-block; width: 10px; height: 10px; margin-right: 4px; }
#status { color: #8a3b12; }
table { border-collapse: collapse; }
td, th { padding: 2px 8px; text-align: left; border-bottom: 1px solid #eee; }
form { margin-bottom: 10px; }
</style>
</head>
<body>
<h1>Brickfire: how the game is played</h1>
<form id="login"><label>Operator token <input id="token" type="password" autocomplete="off"></label>
<button>Show</button></form>
<p id="status">Give the operator token to see the figures.</p>
<div id="charts"></div>
<script src="/dashboard.js"></script>
</body>
</html>
)html";
}

// The script takes a token from the address's fragment, the session storage or the form, and load
// sends it as a Bearer header. Status 401 or 403 shows a refusal, and other failures show their
// message; charts already drawn stay, because draw clears them only once an answer has been read.
// The token is stored after a successful draw, so the 30-second timer repeats only with a token
// that has worked. The data-drawn attribute is set at the end of draw, so its presence means a
// whole drawing was finished.
const char* Dashboard::Script() {
  // In bars a value takes its share of 148 units, the 160 of the chart less 12 for the top label:
  // with a top of 10, a 5 is 74 high. Stacked series raise base by each bar, so their top is the
  // largest sum. The top is at least 1 unless max is given, which avoids dividing by zero when all
  // values are 0. Above 16 groups only some get a label: 30 days give a step of 2. In el, SVG
  // elements need their own namespace, or the browser would not draw them.
  return R"js('use strict';
// Draws the figures of /api/admin/figures as SVG bar charts. Every text from the store goes in
// through textContent, never as markup.
const NS = 'http://www.w3.org/2000/svg';
const colours = ['#3d6fb6', '#e08a2c', '#5a9a4b', '#b8473d', '#7d5fa8', '#888'];

function el(name, attrs, parent, text) {
  const e = name === 'svg' || parent instanceof SVGElement ? document.createElementNS(NS, name)
                                                            : document.createElement(name);
  for (const [k, v] of Object.entries(attrs || {})) e.setAttribute(k, v);
  if (text !== undefined) e.textContent = String(text);
  if (parent) parent.appendChild(e);
  return e;
}

// labels: one per bar group; series: [{name, values}]; stacked piles the series on each other.
function bars(id, title, labels, series, opts) {
  opts = opts || {};
  const box = el('section', {id: id}, document.getElementById('charts'));
  el('h2', {}, box, title);
  const legend = el('div', {class: 'legend'}, box);
  series.forEach((s, i) => {
    const item = el('span', {}, legend);
    el('i', {style: 'background:' + colours[i % colours.length]}, item);
    item.appendChild(document.createTextNode(s.name));
  });
  const width = Math.max(260, Math.min(900, labels.length * (opts.stacked ? 18 : 12 * series.length + 8)));
  const height = 160, left = 36, bottom = 30;
  const svg = el('svg', {width: width + left, height: height + bottom, 'data-chart': id}, box);
  const totals = labels.map((_, i) => opts.stacked
      ? series.reduce((a, s) => a + (s.values[i] || 0), 0)
      : Math.max(0, ...series.map((s) => s.values[i] || 0)));
  const top = opts.max || Math.max(1, ...totals);
  el('line', {x1: left, y1: height, x2: left + width, y2: height, stroke: '#999'}, svg);
  el('text', {x: 2, y: 10}, svg, opts.percent ? Math.round(top * 100) + '%' : +top.toFixed(1));
  el('text', {x: 2, y: height}, svg, '0');
  const group = width / Math.max(1, labels.length);
  labels.forEach((label, i) => {
    let base = height;
    series.forEach((s, k) => {
      const v = s.values[i] || 0;
      const h = (v / top) * (height - 12);
      const w = opts.stacked ? group * 0.7 : (group * 0.8) / series.length;
      const x = left + i * group + (opts.stacked ? group * 0.15 : group * 0.1 + k * w);
      const y = opts.stacked ? base - h : height - h;
      if (opts.stacked) base -= h;
      const bar = el('rect', {x: x, y: y, width: Math.max(1, w - 1), height: h,
                              fill: colours[k % colours.length], 'data-value': v}, svg);
      el('title', {}, bar, label + ' ' + s.name + ': ' + (opts.percent ? Math.round(v * 100) + '%' : v));
    });
    if (labels.length <= 16 || i % Math.ceil(labels.length / 15) === 0) {
      el('text', {x: left + i * group + 2, y: height + 12}, svg, label);
    }
  });
  if (!labels.length) el('text', {x: left + 10, y: height / 2}, svg, 'nothing stored yet');
  return box;
}

function draw(f) {
  const charts = document.getElementById('charts');
  charts.textContent = '';
  const days = f.days;
  bars('per-day', 'Players (game runs) and battles per day', days.map((d) => d.day.slice(5)),
       [{name: 'players', values: days.map((d) => d.players)},
        {name: 'battles', values: days.map((d) => d.battles)}]);
  bars('funnel', 'Stage funnel: runs that reached each stage', f.funnel.map((s) => s.stage),
       [{name: 'runs', values: f.funnel.map((s) => s.players)}]);
  const st = f.stages;
  bars('win-rate', 'Win rate by stage', st.map((s) => s.stage),
       [{name: 'won', values: st.map((s) => s.winRate)}], {percent: true, max: 1});
  bars('loss-cause', 'Battles by stage and how they ended', st.map((s) => s.stage),
       [{name: 'won', values: st.map((s) => s.won)},
        {name: 'castle fell', values: st.map((s) => s.lostCastle)},
        {name: 'lives gone', values: st.map((s) => s.lostLives)},
        {name: 'other', values: st.map((s) => s.lostOther)}], {stacked: true});
  bars('power-ups', 'Power-ups collected per battle, by stage', st.map((s) => s.stage),
       [{name: 'power-ups', values: st.map((s) => s.gifts)}]);
  bars('ads', 'Ads shown, by kind', f.ads.map((a) => a.kind),
       [{name: 'shown', values: f.ads.map((a) => a.shown)}]);
  bars('revives', 'Revives and ads shown per day', days.map((d) => d.day.slice(5)),
       [{name: 'revives', values: days.map((d) => d.revives)},
        {name: 'ads', values: days.map((d) => d.ads)}]);
  const board = bars('leaderboard', 'Leaderboard (verified, all stages)', f.leaderboard.map((e) => e.name),
                     [{name: 'score', values: f.leaderboard.map((e) => e.score)}]);
  const table = el('table', {}, board);
  const head = el('tr', {}, table);
  ['name', 'score', 'highest stage'].forEach((h) => el('th', {}, head, h));
  f.leaderboard.forEach((e) => {
    const row = el('tr', {}, table);
    [e.name, e.score, e.stage].forEach((v) => el('td', {}, row, v));
  });
  document.body.setAttribute('data-drawn', String(f.events));
}

async function load(token) {
  const status = document.getElementById('status');
  status.textContent = 'Loading...';
  try {
    const answer = await fetch('/api/admin/figures', {headers: {Authorization: 'Bearer ' + token}});
    if (answer.status === 401 || answer.status === 403) {
      status.textContent = 'The token is refused.';
      return;
    }
    if (!answer.ok) throw new Error('HTTP ' + answer.status);
    draw(await answer.json());
    status.textContent = 'Figures as of ' + new Date().toISOString().slice(0, 19).replace('T', ' ') + ' UTC';
    sessionStorage.setItem('token', token);
  } catch (e) {
    status.textContent = 'The figures could not be loaded (' + e.message + ').';
  }
}

document.getElementById('login').addEventListener('submit', (e) => {
  e.preventDefault();
  load(document.getElementById('token').value);
});
// A token in the address's fragment never reaches the server's logs; it is taken off the bar.
const fromFragment = new URLSearchParams(location.hash.slice(1)).get('token');
if (fromFragment) history.replaceState(null, '', location.pathname);
const token = fromFragment || sessionStorage.getItem('token');
if (token) load(token);
setInterval(() => { const t = sessionStorage.getItem('token'); if (t) load(t); }, 30000);
)js";
}

}  // namespace bf::server
