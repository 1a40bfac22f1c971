// The accent phrases as mora boxes under the pitch line of Tokyo Japanese,
// and the edits made on them: move or remove a nucleus, split a phrase,
// join two, retype a phrase's reading. A phrase with number tags that comes
// with its reading (the server spells the tags out in the kana the engine
// speaks) is shown as that reading; moving its nucleus turns the phrase
// into the reading's kana.
'use strict';

const ACCENT_MARK = "'";

// High (true) or low for each mora of a phrase of `count` morae whose
// nucleus is mora `accent` (1-based; 0 for none): accent 1 starts high and
// falls; otherwise the first mora is low, the pitch rises on the second and
// falls after the nucleus, or stays up to the end of an unaccented phrase.
function pitchPattern(count, accent) {
  const high = [];
  for (let i = 1; i <= count; ++i) {
    if (accent === 1) high.push(i === 1);
    else high.push(i > 1 && (accent === 0 || i <= accent));
  }
  return high;
}

// One phrase as notation, without the mark after it.
function phraseNotation(phrase) {
  return phrase.morae.map((mora, i) => mora + (i + 1 === phrase.accent ? ACCENT_MARK : '')).join('');
}

// The phrases a phrase with number tags is spoken as, when known; else null.
function readingOf(phrase) {
  return Array.isArray(phrase.reading) && phrase.reading.length > 0 ? phrase.reading : null;
}

// The phrases as the server and the module take them: without readings.
function plainPhrases(phrases) {
  return phrases.map(({ reading, ...plain }) => plain);
}

// The edits, on a list of phrases; each returns a new list.
const PhraseEdits = {
  // Clicking the nucleus again takes it away.
  setNucleus(phrases, p, mora) {
    return phrases.map((phrase, i) =>
      i !== p ? phrase : { ...phrase, accent: phrase.accent === mora ? 0 : mora });
  },

  // Puts the reading of phrase `p` (a phrase with number tags) in its
  // place, with the nucleus of the reading's phrase `r` set as setNucleus
  // sets it.
  setReadingNucleus(phrases, p, r, mora) {
    const reading = PhraseEdits.setNucleus(plainPhrases(readingOf(phrases[p])), r, mora);
    return PhraseEdits.replace(phrases, p, reading);
  },

  // Splits phrase `p` before its mora `at` (1 .. count-1).
  split(phrases, p, at) {
    const phrase = phrases[p];
    const left = { morae: phrase.morae.slice(0, at), accent: phrase.accent <= at ? phrase.accent : 0, boundary: '/' };
    const right = { ...phrase, morae: phrase.morae.slice(at), accent: phrase.accent > at ? phrase.accent - at : 0 };
    return [...phrases.slice(0, p), left, right, ...phrases.slice(p + 1)];
  },

  // Joins phrase `p` with the next; the first nucleus of the two is kept.
  join(phrases, p) {
    const first = phrases[p];
    const second = phrases[p + 1];
    const accent = first.accent > 0 ? first.accent : second.accent > 0 ? first.morae.length + second.accent : 0;
    const joined = { ...second, morae: [...first.morae, ...second.morae], accent };
    return [...phrases.slice(0, p), joined, ...phrases.slice(p + 2)];
  },

  // Puts `replacement` (phrases read from a retyped reading) in place of
  // phrase `p`; the last of them keeps the old phrase's mark unless it has
  // its own.
  replace(phrases, p, replacement) {
    if (replacement.length === 0) return [...phrases.slice(0, p), ...phrases.slice(p + 1)];
    const old = phrases[p];
    const last = replacement[replacement.length - 1];
    const marked = last.pause || last.boundary ? last : { ...last, pause: old.pause, boundary: old.boundary };
    return [...phrases.slice(0, p), ...replacement.slice(0, -1), marked, ...phrases.slice(p + 1)];
  },
};

// A mora's box: high or low, the nucleus marked; a click sets the nucleus.
function moraButton(text, m, high, accent, onClick) {
  const button = document.createElement('button');
  button.className = 'mora' + (high ? ' high' : ' low') + (m + 1 === accent ? ' nucleus' : '');
  button.textContent = text;
  button.dataset.mora = String(m + 1);
  button.title = m + 1 === accent ? 'the pitch falls after this mora (click: no fall)' : 'click: the pitch falls after this mora';
  button.addEventListener('click', onClick);
  return button;
}

// The morae of a phrase's reading in `row`, each reading phrase after the
// mark between them, and under them what each tag says. Returns the
// boxes, their pitch and where each reading phrase starts.
function renderReading(box, row, phrase, reading, p, handlers) {
  box.classList.add('tagged');
  const drawn = { buttons: [], high: [], starts: [] };
  reading.forEach((part, r) => {
    if (r > 0) {
      const mark = document.createElement('span');
      mark.className = 'reading-mark';
      mark.textContent = reading[r - 1].pause || reading[r - 1].boundary || '/';
      row.appendChild(mark);
    }
    drawn.starts.push(drawn.buttons.length);
    const high = pitchPattern(part.morae.length, part.accent);
    part.morae.forEach((mora, m) => {
      const button = moraButton(mora, m, high[m], part.accent, () => handlers.readingNucleus(p, r, m + 1));
      button.dataset.reading = String(r);
      row.appendChild(button);
      drawn.buttons.push(button);
      drawn.high.push(high[m]);
    });
  });
  const caption = document.createElement('div');
  caption.className = 'tag-caption';
  phrase.morae.filter((mora) => mora.startsWith('<')).forEach((tag) => {
    const shown = document.createElement('span');
    shown.className = 'tag';
    showTag(shown, tag);
    caption.appendChild(shown);
  });
  box.appendChild(row);
  box.appendChild(caption);
  return drawn;
}

// Draws `phrases` into `container`. `handlers` get the user's edits:
//   nucleus(p, mora), readingNucleus(p, r, mora), split(p, at), join(p),
//   retype(p, notation)
function renderPhrases(container, phrases, handlers) {
  container.textContent = '';
  phrases.forEach((phrase, p) => {
    const box = document.createElement('div');
    box.className = 'phrase';
    box.dataset.phrase = String(p);
    const line = document.createElementNS('http://www.w3.org/2000/svg', 'svg');
    line.setAttribute('class', 'pitch');
    line.setAttribute('aria-hidden', 'true');
    const row = document.createElement('div');
    row.className = 'morae';
    const head = document.createElement('div');
    head.className = 'phrase-head';
    const retype = document.createElement('button');
    retype.className = 'retype';
    retype.textContent = '✎';
    retype.title = 'retype the reading of this phrase';
    retype.setAttribute('aria-label', 'retype phrase ' + (p + 1));
    retype.addEventListener('click', () => startRetyping(box, phrase, (notation) => handlers.retype(p, notation)));
    head.appendChild(retype);
    box.appendChild(head);
    const reading = readingOf(phrase);
    if (reading !== null) {
      const drawn = renderReading(box, row, phrase, reading, p, handlers);
      box.appendChild(line);
      container.appendChild(box);
      appendJoint(container, phrases, p, handlers);
      drawPitchLine(line, box, drawn.buttons, drawn.high, drawn.starts);
      return;
    }
    const high = pitchPattern(phrase.morae.length, phrase.accent);
    const buttons = [];
    phrase.morae.forEach((mora, m) => {
      if (m > 0) {
        const gap = document.createElement('button');
        gap.className = 'gap';
        gap.title = 'split the phrase here';
        gap.setAttribute('aria-label', 'split before ' + mora);
        gap.addEventListener('click', () => handlers.split(p, m));
        row.appendChild(gap);
      }
      const button = moraButton(mora, m, high[m], phrase.accent, () => handlers.nucleus(p, m + 1));
      if (mora.startsWith('<')) {
        button.className += ' tag';
        showTag(button, mora);
      }
      row.appendChild(button);
      buttons.push(button);
    });
    box.appendChild(row);
    box.appendChild(line);
    container.appendChild(box);
    appendJoint(container, phrases, p, handlers);
    drawPitchLine(line, box, buttons, high, [0]);
  });
}

// The mark after phrase `p`: a click joins it with the next.
function appendJoint(container, phrases, p, handlers) {
  const phrase = phrases[p];
  const mark = phrase.pause || phrase.boundary || (p + 1 < phrases.length ? '/' : '');
  if (!mark) return;
  const joint = document.createElement('button');
  joint.className = 'joint' + (phrase.pause ? ' pause' : '');
  joint.textContent = mark;
  if (p + 1 < phrases.length) {
    joint.title = 'join the two phrases';
    joint.addEventListener('click', () => handlers.join(p));
  } else {
    joint.disabled = true;
  }
  container.appendChild(joint);
}

// The room above each row of mora boxes that the pitch line is drawn in
// (page.css: .phrase-head's height and .morae's row gap).
const PITCH_ROOM = 30;

// The pitch line over the mora boxes: a point high or low above each box's
// centre, joined along each row (a long phrase wraps onto several) and
// broken where a phrase of a reading starts (`starts`: box indices).
function drawPitchLine(svg, box, buttons, high, starts) {
  svg.setAttribute('width', '0');
  svg.setAttribute('height', '0');
  const frame = box.getBoundingClientRect();
  svg.setAttribute('width', String(frame.width));
  svg.setAttribute('height', String(frame.height));
  svg.setAttribute('viewBox', '0 0 ' + frame.width + ' ' + frame.height);
  const rows = [];
  let rowTop = null;
  buttons.forEach((button, i) => {
    const place = button.getBoundingClientRect();
    const top = place.top - frame.top;
    if (rowTop === null || Math.abs(top - rowTop) > 1 || (i > 0 && starts.includes(i))) {
      rows.push([]);
      rowTop = top;
    }
    rows[rows.length - 1].push([place.left - frame.left + place.width / 2, top - PITCH_ROOM + (high[i] ? 6 : 24), high[i]]);
  });
  rows.forEach((points) => {
    const polyline = document.createElementNS('http://www.w3.org/2000/svg', 'polyline');
    polyline.setAttribute('points', points.map(([x, y]) => x + ',' + y).join(' '));
    svg.appendChild(polyline);
    points.forEach(([x, y, isHigh]) => {
      const dot = document.createElementNS('http://www.w3.org/2000/svg', 'circle');
      dot.setAttribute('cx', String(x));
      dot.setAttribute('cy', String(y));
      dot.setAttribute('r', '3.5');
      if (!isHigh) dot.setAttribute('class', 'low');
      svg.appendChild(dot);
    });
  });
}

// What a number tag says: its number (and counter) as a reader would see
// them, with the tag itself in the title; on a mora box where the tag's
// reading is not known (the engine reads it with an accent of its own), or
// under the reading.
function showTag(button, tag) {
  const attribute = (name) => {
    const found = new RegExp('[\\s<,]' + name + '\\s*=\\s*"?([^"\\s,>]*)', 'i').exec(tag);
    return found ? found[1] : '';
  };
  const quantity = /^<\s*NUMK\b/i.test(tag);
  const value = document.createElement('span');
  value.className = 'tag-value';
  value.textContent = attribute('VAL') + (quantity ? attribute('COUNTER') : '');
  const kind = document.createElement('span');
  kind.className = 'tag-kind';
  kind.textContent = quantity ? 'number' : 'digits';
  button.replaceChildren(value, kind);
  button.setAttribute('aria-label', tag);
  button.dataset.tag = tag;
  button.title = tag + (quantity ? ': read as a number' : ': read digit by digit');
}

// An input in place of the phrase's boxes; Enter takes it, Escape leaves it.
function startRetyping(box, phrase, done) {
  const input = document.createElement('input');
  input.type = 'text';
  input.className = 'phrase-edit';
  input.value = phraseNotation(phrase);
  input.setAttribute('aria-label', 'reading of the phrase');
  box.replaceChildren(input);
  input.focus();
  input.select();
  let finished = false;
  const finish = (take) => {
    if (finished) return;
    finished = true;
    done(take ? input.value : null);
  };
  input.addEventListener('keydown', (event) => {
    if (event.key === 'Enter') finish(true);
    if (event.key === 'Escape') finish(false);
  });
  input.addEventListener('blur', () => finish(true));
}
