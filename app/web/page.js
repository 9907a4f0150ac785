// Makes the site work offline once it has been visited: the service worker keeps its
// files. Where the browser has none (an old one, or a page opened from a file), the page
// works online as before.
'use strict';
if ('serviceWorker' in navigator && window.isSecureContext) {
  navigator.serviceWorker.register('sw.js').catch(function (error) {
    console.warn('offline use is not available:', error);
  });
}
