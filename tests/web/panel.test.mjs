// The panel page as make writes it, opened from disk in headless Chromium
// and used with the mouse; what it draws is read back from its canvases and
// held against the modules' own pictures and `gauge-host render`.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe as group, test } from 'node:test';
import * as s from './support.mjs';

// Icons, sliders and backgrounds are drawn without filtering and must agree
// exactly. A needle turned by other than a quarter turn is sampled
// bilinearly by the host and by Chromium, whose sampling differs a little at
// the needle's edges (up to 11 of 255 seen): no channel may differ by more
// than this. A needle a degree off would differ by far more along its length.
const needleFiltering = 24;

const modulesDir = s.env('PANEL_MODULES_DIR');
const scratch = s.env('SCRATCH_DIR');
const table = JSON.parse(fs.readFileSync(s.env('PANEL_EVENTS'), 'utf8'));
const modulePath = (name) => path.join(modulesDir, `${name}.gau`);
const missing = (...names) => {
  const gone = names.filter((n) => !fs.existsSync(modulePath(n)));
  return gone.length ? `module(s) ${gone.join(', ')} not built in ${modulesDir} yet` : false;
};
const modules = fs.readdirSync(modulesDir).filter((f) => f.endsWith('.gau')).sort();

let browser, page, errors;
before(async () => {
  fs.mkdirSync(scratch, { recursive: true });
  ({ browser, page, errors } = await s.openPanel(s.env('PANEL_PAGE')));
});
after(async () => {
  await browser?.close();
});

const setVariables = (values) => page.evaluate((v) => { window.panel.host.variables.clear(); window.panel.setVariables(v); }, values);
const variable = (id) => page.evaluate((id) => window.panel.host.variable(id), id);
const centre = (box) => ({ x: box[0] + Math.floor(box[2] / 2), y: box[1] + Math.floor(box[3] / 2) });
const clickGauge = (name, p) => page.locator(`#gauge-${name}`).click({ position: p });

test('the page shows every module of the folder, with no script errors', async () => {
  const shown = await page.$$eval('canvas.gauge', (cs) => cs.map((c) => c.dataset.gauge));
  assert.deepEqual(shown.sort(), modules.map((m) => m.replace(/\.gau$/, '')));
  assert.deepEqual(errors, []);
});

group('drawing agrees with gauge-host render', () => {
  for (const file of modules) {
    test(file, async () => {
      const gauge = s.describe(path.join(modulesDir, file));
      const hasNeedle = s.drawingOrder(gauge.root).some((e) => e.kind === 'needle');
      for (const state of s.gaugeStates(gauge, table)) {
        await setVariables(state);
        const result = await s.compareWithPicture(page, gauge.name, s.renderDataUrl(path.join(modulesDir, file), state, scratch),
                                                  hasNeedle ? needleFiltering : 0);
        assert.ok(result.sameSize, `${gauge.name}: canvas ${result.size} but render ${result.expected}`);
        assert.equal(result.over, 0, `${gauge.name} at ${JSON.stringify(state)}: ${result.over} pixel(s) differ, by up to ${result.max}`);
      }
    });
  }
});

test('clicking the water-jets switch draws the lever-up picture, lists the event, and clicking again puts it back',
  { skip: missing('kel_jets') }, async () => {
    const gauge = s.describe(modulePath('kel_jets'));
    const icon = s.drawingOrder(gauge.root).find((e) => e.kind === 'icon');
    const area = gauge.mouse_areas.find((a) => a.kind === 'click_area');
    const pictures = s.bitmapDataUrls(modulePath('kel_jets'), scratch);
    const [x, y] = [icon.position[0] - icon.reference[0], icon.position[1] - icon.reference[1]];
    await setVariables({});
    const share = async (id) => (await s.pictureMatches(page, 'kel_jets', pictures[id], x, y, 0, 0))[0];
    assert.equal(await share(icon.bitmap_id), 1, 'lever-down picture drawn at first');
    assert.ok(await share(icon.bitmap_id + 1) < 0.9, 'the two lever pictures must differ for this test to tell them apart');

    const listed = await page.locator('#events li').count();
    await clickGauge('kel_jets', centre(area.box));
    assert.equal(await variable(icon.variable.id), 1);
    assert.equal(await share(icon.bitmap_id + 1), 1, 'lever-up picture drawn after the click');
    const event = area.fires[0].event_id;
    assert.equal(await page.locator('#events li').count(), listed + 1);
    assert.match(await page.locator('#events li').first().textContent(), new RegExp(`${event}`));

    await clickGauge('kel_jets', centre(area.box));
    assert.equal(await variable(icon.variable.id), 0);
    assert.equal(await share(icon.bitmap_id), 1, 'lever-down picture drawn after the second click');
  });

test("clicking the left throttle's upper area draws its knob higher by one step's pixels", { skip: missing('kel_levers') }, async () => {
  const gauge = s.describe(modulePath('kel_levers'));
  const lever = table.levers.find((l) => /left throttle/i.test(l.name));
  const knob = s.drawingOrder(gauge.root).find((e) => e.kind === 'slider' && e.vertical_variable.id === lever.variable);
  const upper = gauge.mouse_areas.find((a) => a.kind === 'click_area' && a.fires.some((f) => f.event_id === lever.raise));
  assert.ok(knob && upper, 'the throttle unit has a knob on the left throttle and an area raising it');
  const stepPixels = Math.round(lever.step * knob.vertical_scale);
  assert.ok(stepPixels < 0, 'raising moves the knob up');
  const picture = s.bitmapDataUrls(modulePath('kel_levers'), scratch)[knob.bitmap_id];
  const [x, y] = [knob.position[0] - knob.reference[0], knob.position[1] - knob.reference[1]];

  await setVariables({});
  const found = async () => s.bestOffset(await s.pictureMatches(page, 'kel_levers', picture, x, y, -60, 60));
  assert.equal(await found(), 0, 'knob at its position at rest');
  await clickGauge('kel_levers', centre(upper.box));
  assert.equal(await variable(lever.variable), lever.step);
  assert.equal(await found(), stepPixels, `knob ${-stepPixels} pixels higher`);
  assert.match(await page.locator('#events li').first().textContent(), new RegExp(`${lever.raise}`));
});

test('the fuel slider set to 150 holds the needle at the 100 mark', { skip: missing('kel_tank_port') }, async () => {
  const gauge = s.describe(modulePath('kel_tank_port'));
  const needle = s.drawingOrder(gauge.root).find((e) => e.kind === 'needle');
  const top = needle.needle_map.at(-1).value;
  const slider = page.locator(`#card-kel_tank_port input[type=range][data-variable="${needle.variable.id}"]`);
  assert.ok(Number(await slider.getAttribute('max')) >= 150 && Number(await slider.getAttribute('min')) < 0,
            'the slider reaches past both ends of the dial');

  await setVariables({});
  await slider.evaluate((el) => { el.value = '150'; el.dispatchEvent(new Event('input', { bubbles: true })); });
  assert.equal(await variable(needle.variable.id), 150, 'the host variable is 150');
  const at150 = await s.compareWithPicture(page, 'kel_tank_port',
    s.renderDataUrl(modulePath('kel_tank_port'), { [needle.variable.id]: top }, scratch), needleFiltering);
  assert.equal(at150.over, 0, `needle not at the ${top} mark: ${at150.over} pixel(s) differ from the host's drawing at ${top}`);
  const at50 = await s.compareWithPicture(page, 'kel_tank_port',
    s.renderDataUrl(modulePath('kel_tank_port'), { [needle.variable.id]: 50 }, scratch), needleFiltering);
  assert.ok(at50.over > 20, 'and the test can tell the 50 mark from the 100 mark');
  assert.match(await page.locator(`#card-kel_tank_port output[data-variable="${needle.variable.id}"]`).textContent(), /^150$/);
});

test("hovering a gauge shows its tooltip, and the pointer over a click area only", { skip: missing('kel_jets') }, async () => {
  const gauge = s.describe(modulePath('kel_jets'));
  const area = gauge.mouse_areas.find((a) => a.kind === 'click_area');
  const canvas = page.locator('#gauge-kel_jets');
  await canvas.hover({ position: centre(area.box) });
  await page.locator('#tooltip').waitFor({ state: 'visible' });
  assert.equal(await page.locator('#tooltip').textContent(), gauge.tooltip);
  assert.ok(gauge.tooltip.length > 0);
  assert.equal(await canvas.evaluate((c) => c.style.cursor), 'pointer');
  const outside = { x: area.box[0] > 0 ? 0 : area.box[0] + area.box[2], y: 0 };
  await canvas.hover({ position: outside });
  assert.equal(await canvas.evaluate((c) => c.style.cursor), 'default');
  await page.mouse.move(0, 0);
  assert.ok(await page.locator('#tooltip').isHidden(), 'tooltip gone when the mouse leaves');
});

test('a switch outlines its click areas on request, over the picture and not in it', { skip: missing('kel_jets') }, async () => {
  await setVariables({});
  const card = page.locator('#card-kel_jets');
  const before = await page.evaluate(() => Array.from(window.testPixels.canvas('kel_jets').data));
  await card.locator('.outline-toggle').click();
  const overlay = card.locator('canvas.outline');
  assert.ok(await overlay.isVisible());
  const drawn = await overlay.evaluate((c) => c.getContext('2d').getImageData(0, 0, c.width, c.height).data.some((v, i) => i % 4 === 3 && v > 0));
  assert.ok(drawn, 'outlines drawn');
  assert.deepEqual(await page.evaluate(() => Array.from(window.testPixels.canvas('kel_jets').data)), before);
  await card.locator('.outline-toggle').click();
  assert.ok(await overlay.isHidden());
});
