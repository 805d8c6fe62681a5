// The browser tests' helper for Firefox: Debian's headless Firefox ESR through
// puppeteer-core's WebDriver BiDi, on the site browser.js serves, read
// through the page's test hook.
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const puppeteer = require('puppeteer-core');
const { Game, on_fresh_profile, site } = require('./browser.js');

const firefox = process.env.MIRQUON_FIREFOX || '/usr/bin/firefox-esr';

function firefox_available() {
    return fs.existsSync(firefox);
}

// Headless Firefox with a fresh profile, kept off the network beyond the
// loopback site: no updates, telemetry or first-run pages.
function launch() {
    return on_fresh_profile('mirquon-firefox-', (profile) => puppeteer.launch({
        browser: 'firefox', executablePath: firefox, headless: true, userDataDir: profile,
        args: ['--width=1024', '--height=768'],
        defaultViewport: { width: 1024, height: 768 },
        extraPrefsFirefox: {
            'app.update.enabled': false,
            'browser.shell.checkDefaultBrowser': false,
            'datareporting.policy.dataSubmissionEnabled': false,
            'toolkit.telemetry.enabled': false,
        },
    }));
}

// One page of the game in Firefox, as browser.js's in Chromium.
class FirefoxGame extends Game {
    static async open() {
        if (!fs.existsSync(path.join(site, 'index.html')))
            throw new Error(`no site in ${site}: build the web edition first`);
        return super.open(launch);
    }

    get patience() { return 15000; }

    // Puppeteer gives 'Enter' to BiDi as WebDriver's Enter, which Firefox
    // reports as the keypad's (code NumpadEnter); the main Enter key is
    // WebDriver's Return.
    key_name(key) { return key === 'Enter' ? '\uE006' : key; }
}

module.exports = { Game: FirefoxGame, firefox_available, launch, site };
